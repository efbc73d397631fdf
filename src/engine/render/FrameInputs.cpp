/*
 * Records the values a picture is drawn from as one flat run of bytes, and compares two records to
 * find which screen area changed. Clear starts a record, the Add methods append values, and
 * EndPart closes the bytes since the last part together with the box they show in. ChangedSince
 * walks the parts of two records side by side and unites the boxes of those that differ. The bytes
 * carry no tags saying what a value is, so records are comparable only when filled by the same
 * order of calls.
 */
#include "engine/render/FrameInputs.h"

#include <algorithm>

#include "engine/core/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// Where points of the model's plane or box land on the camera's target, a pixel or two wider
// for the edges' rounding; the whole viewport when a point lies behind the camera.
class ScreenBounds {
public:
    ScreenBounds(const Matrix4x4& viewProjection, const Rect& viewport)
        : viewProjection_(viewProjection), viewport_(viewport) {}
    void Add(const Matrix4x4& model, Vector3 local) {
        const Vector3 world = model.MultiplyPoint(local);
        const float* m = viewProjection_.m;
        const float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
        const float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
        const float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
        // Written as a negation so that a NaN w also counts as behind the camera; dividing by it
        // would spoil the box.
        if (!(w > 1e-6f)) {
            behind_ = true;
            return;
        }
        // Maps -1..1 onto the viewport: x / w = 0.5 in a viewport 800 wide starting at 0 gives
        // 0.75 * 800 = pixel 600.
        const float px = viewport_.x + (x / w * 0.5f + 0.5f) * viewport_.width;
        const float py = viewport_.y + (y / w * 0.5f + 0.5f) * viewport_.height;
        box_ = any_ ? FrameInputs::Box{std::min(box_.x0, px), std::min(box_.y0, py),
                                       std::max(box_.x1, px), std::max(box_.y1, py)}
                    : FrameInputs::Box{px, py, px, py};
        any_ = true;
    }
    FrameInputs::Box box() const {
        const FrameInputs::Box all{viewport_.x, viewport_.y, viewport_.x + viewport_.width,
                                   viewport_.y + viewport_.height};
        if (behind_ || !any_) return all;
        constexpr float kMargin = 2;
        // Clamping can turn the box inside out, which marks a model off the screen as empty:
        // points from 850 to 900 in a viewport ending at 800 give x0 = 848 and x1 = 800.
        return {std::max(box_.x0 - kMargin, all.x0), std::max(box_.y0 - kMargin, all.y0),
                std::min(box_.x1 + kMargin, all.x1), std::min(box_.y1 + kMargin, all.y1)};
    }

private:
    Matrix4x4 viewProjection_;
    Rect viewport_;
    FrameInputs::Box box_;
    bool any_ = false, behind_ = false;
};

}  // namespace

FrameInputs::Box FrameInputs::Box::Union(const Box& o) const {
    // An empty box is dropped rather than merged, or the default box at 0, 0 would stretch each
    // union to the corner.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

FrameInputs::Box FrameInputs::ChangedSince(const FrameInputs& before) const {
    if (*this == before) return {};
    // With a different number of parts there is no telling which belongs to which, so the whole
    // picture counts as changed.
    if (parts_.size() != before.parts_.size() || parts_.empty()) return kEverywhere;
    Box changed;
    size_t at = 0, was = 0;
    for (size_t i = 0; i < parts_.size(); ++i) {
        const size_t end = parts_[i].end, wasEnd = before.parts_[i].end;
        // Lengths are compared first, so memcmp never reads past the shorter part. Each record
        // keeps its own offset, since one part of another length shifts the bytes after it. Both
        // boxes are united, so that a moved model's old place is redrawn as well.
        if (end - at != wasEnd - was ||
            std::memcmp(bytes_.data() + at, before.bytes_.data() + was, end - at) != 0)
            changed = changed.Union(parts_[i].box).Union(before.parts_[i].box);
        at = end;
        was = wasEnd;
    }
    // The meshes are named in the bytes too; what they hold only keeps their addresses theirs.
    return changed;
}

void FrameInputs::Clear() {
    bytes_.clear();
    meshes_.clear();
    parts_.clear();
}

void FrameInputs::AddBytes(const void* data, size_t size) {
    // The length goes in front so that neighbouring runs cannot blur together: "ab" then "c" would
    // otherwise record the same bytes as "a" then "bc".
    Add(size);
    if (size == 0) return;
    const size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(bytes_.data() + at, data, size);
}

void FrameInputs::AddFrame(int width, int height, Vector3 toLight, Color lightColor) {
    Add(width);
    Add(height);
    Add(toLight);
    Add(lightColor);
    // These settings are read at the time of the call, so they must already hold the values the
    // picture will be drawn with.
    Add(RenderSettings::ambientLight);
    Add(RenderSettings::fog);
    Add(RenderSettings::fogColor);
    Add(RenderSettings::fogStartDistance);
    Add(RenderSettings::fogEndDistance);
    EndPart(kEverywhere);
}

void FrameInputs::AddCamera(const Camera& camera, const RenderQueue& queue) {
    Add(camera.ViewMatrix());
    Add(camera.ProjectionMatrix(camera.aspect()));
    Add(camera.pixelRect());
    Add(camera.TargetSize());
    Add(camera.clearFlags);
    Add(camera.backgroundColor);
    AddBytes(camera.targetTexture.data(), camera.targetTexture.size());
    const Rect r = camera.pixelRect();
    const Box viewport{r.x, r.y, r.x + r.width, r.y + r.height};
    const Matrix4x4 viewProjection = camera.ProjectionMatrix(camera.aspect()) * camera.ViewMatrix();
    // The counts belong to the camera's own part, so an item added or removed shows as a change
    // over the viewport even if the number of parts happens to stay equal.
    Add(queue.opaque().size());
    Add(queue.transparent().size());
    Add(queue.texts().size());
    EndPart(viewport);
    // Items are recorded in queue order, so the same models in another order count as a change.
    for (const auto* items : {&queue.opaque(), &queue.transparent()}) {
        for (const RenderQueue::MeshItem& item : *items) {
            meshes_.push_back(item.mesh);
            Add(item.mesh.get());
            Add(item.model);
            Add(item.tint);
            Add(item.emissiveBoost);
            Add(item.lit);
            Add(item.mirrored);
            ScreenBounds bounds(viewProjection, r);
            const Vector3 lo = item.mesh->boundsMin, hi = item.mesh->boundsMax;
            // The three bits of corner choose low or high per axis: corner 5, binary 101, is hi.x,
            // lo.y, hi.z.
            for (int corner = 0; corner < 8; ++corner)
                bounds.Add(item.model, {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                        corner & 4 ? hi.z : lo.z});
            EndPart(bounds.box());
        }
    }
    // Laying a text out may grow its atlas and move the glyphs of texts laid out before.
    for (const RenderQueue::TextItem& item : queue.texts()) item.text->glyphs();
    for (const RenderQueue::TextItem& item : queue.texts()) {
        const TextMesh::Glyphs& glyphs = item.text->glyphs();
        Add(item.model);
        Add(item.text->color);
        Add(glyphs.sdf);
        // No stamp is passed, so the atlas is told apart by its id, version, filter and size
        // alone.
        AddTexture(glyphs.atlas, nullptr);
        AddBytes(glyphs.quads.data(), glyphs.quads.size() * sizeof(TextMesh::Quad));
        ScreenBounds bounds(viewProjection, r);
        for (const TextMesh::Quad& q : glyphs.quads)
            for (const Vector2& c : q.corners) bounds.Add(item.model, {c.x, c.y, 0});
        EndPart(bounds.box());
    }
    // Particles get no boxes of their own: all systems share one part, and any particle that moves
    // marks the whole viewport.
    Add(queue.particles().size());
    for (const ParticleSystem* system : queue.particles()) {
        Add(system->blend);
        Add(system->particles().size());
        for (const ParticleSystem::Particle& p : system->particles()) {
            Add(p.position);
            Add(system->SizeOf(p));
            Add(system->ColorOf(p));
        }
    }
    EndPart(viewport);
}

void FrameInputs::AddTexture(const Texture* texture, const TextureStamp& stamp) {
    // Recorded even for null, so that gaining or losing a texture changes the bytes.
    Add(texture != nullptr);
    if (!texture) return;
    Add(texture->id());
    Add(texture->version());
    Add(texture->linearFilter);
    Add(texture->width());
    Add(texture->height());
    Add(stamp ? stamp(*texture) : uint64_t{0});
}

void FrameInputs::AddInterface(const UiDrawList& list, const TextureStamp& stamp, size_t from,
                               size_t to) {
    to = std::min(to, list.indices.size());
    for (const UiDrawCmd& cmd : list.commands) {
        // Cuts the command's indices to the asked range: first index 6 and count 12, with from =
        // 12 and to = 15, leaves indices 12 to 14. A command wholly outside records no part.
        const size_t first = std::max<size_t>(cmd.firstIndex, from);
        const size_t end = std::min<size_t>(size_t{cmd.firstIndex} + cmd.indexCount, to);
        if (first >= end) continue;
        AddTexture(cmd.texture, stamp);
        Add(cmd.sdfText);
        Add(cmd.clip);
        // Recorded only when it applies, so a leftover rectangle in an unclipped command makes no
        // difference.
        if (cmd.clip) Add(cmd.clipRect);
        // The corners of each triangle in drawing order: the same pixels, however the list
        // shares its vertices.
        Add(end - first);
        // Starts inside out, so the first vertex sets all four sides.
        Box box{1e30f, 1e30f, -1e30f, -1e30f};
        for (size_t i = first; i < end; ++i) {
            const UiVertex& v = list.vertices[list.indices[i]];
            Add(v);
            box = {std::min(box.x0, v.position.x), std::min(box.y0, v.position.y),
                   std::max(box.x1, v.position.x), std::max(box.y1, v.position.y)};
        }
        if (cmd.clip)
            box = {std::max(box.x0, cmd.clipRect.x), std::max(box.y0, cmd.clipRect.y),
                   std::min(box.x1, cmd.clipRect.x + cmd.clipRect.width),
                   std::min(box.y1, cmd.clipRect.y + cmd.clipRect.height)};
        // A pixel wider: the edges' rounding.
        EndPart({box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1});
    }
    // Commands that came or went change what follows them.
    Add(list.commands.size());
    EndPart(kEverywhere);
}

}  // namespace engine
