/*
 * Turns the scene's active drawables into sorted draw lists for one camera at a time. Gather walks
 * the hierarchy once and records each drawable with its layer, plus a world matrix for meshes and
 * texts. BuildFor then filters that record for a camera and may be repeated for further cameras
 * without another walk. Each BuildFor replaces the lists of the one before, so they must be used
 * before the next camera's turn.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {

struct Clip {
    float x, y, z, w;
};

// Matrices are stored by columns, with the translation in elements 12 to 14. The result is not
// divided by w, so that points behind the camera can still be compared.
Clip ToClip(const Matrix4x4& m, Vector3 p) {
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
            m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14],
            m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15]};
}

float Determinant3(const Matrix4x4& m) {
    return Vector3::Dot(Vector3::Cross({m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}),
                        {m.m[8], m.m[9], m.m[10]});
}

}  // namespace

// The records keep plain pointers to the components, so these must outlive every BuildFor that
// uses them. Meshes are held by shared pointer and stay alive on their own.
void RenderQueue::Gather() {
    meshes_.clear();
    allTexts_.clear();
    allParticles_.clear();
    for (GameObject* root : AllRootObjects())
        root->Walk([this](GameObject* g) {
            // Both exits return false, so an inactive object does not prune the walk by its
            // result; its children are turned away by their own activeInHierarchy.
            if (!g->IsAlive() || !g->activeInHierarchy()) return false;
            for (const auto& c : g->components()) {
                if (!c->IsAlive() || !c->enabled()) continue;
                if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                    std::shared_ptr<const Mesh> mesh = r->sharedMesh();
                    if (mesh && !mesh->indices.empty())
                        meshes_.push_back(
                            {r, std::move(mesh), g->transform()->localToWorldMatrix(), g->layer()});
                } else if (const auto* t = dynamic_cast<const TextMesh*>(c.get())) {
                    if (!t->text.empty())
                        allTexts_.push_back({t, g->transform()->localToWorldMatrix(), g->layer()});
                } else if (const auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
                    // No matrix is stored, because particles already hold world positions.
                    if (!p->particles().empty()) allParticles_.push_back({p, g->layer()});
                }
            }
            return false;
        });
}

void RenderQueue::BuildFor(const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    texts_.clear();
    particles_.clear();
    const Matrix4x4 view = camera.ViewMatrix();
    const Matrix4x4 viewProjection = camera.ProjectionMatrix(camera.aspect()) * view;
    // Numbers the solid meshes that this camera sees. It starts anew on each call, so a mesh's
    // number may differ from camera to camera.
    std::unordered_map<const Mesh*, int> firstSeen;
    for (size_t i = 0; i < meshes_.size(); ++i) {
        const Gathered& g = meshes_[i];
        if (!camera.SeesLayer(g.layer) || !InView(*g.mesh, g.model, viewProjection)) continue;
        const Vector3 centre =
            g.model.MultiplyPoint((g.mesh->boundsMin + g.mesh->boundsMax) * 0.5f);
        // The view looks along negative z, hence the minus sign: a centre at view z = -5 has depth
        // 5. The order starts as the gathering index, which solid meshes replace below.
        MeshItem item{g.mesh,
                      g.model,
                      g.renderer->color,
                      g.renderer->emissiveBoost,
                      g.renderer->lit,
                      Determinant3(g.model) < 0,
                      -view.MultiplyPoint(centre).z,
                      static_cast<int>(i)};
        if (g.renderer->transparent) {
            transparent_.push_back(std::move(item));
        } else {
            // emplace leaves an existing entry alone, so later copies get the number of the first.
            // The first distinct mesh gets 0, the next 1.
            item.order =
                firstSeen.emplace(g.mesh.get(), static_cast<int>(firstSeen.size())).first->second;
            opaque_.push_back(std::move(item));
        }
    }
    // Solid meshes: copies of one mesh facing one way are one draw, and those draws go nearest
    // first, so that the depth test turns away what lies behind before it is shaded and
    // written. A group's place is that of its nearest copy; inside a group, too, the nearest
    // come first.
    groupNearest_.clear();
    // GroupOf gives each mesh number two values, one per facing: mesh 3 is group 6, or 7 when
    // mirrored.
    for (const MeshItem& item : opaque_) {
        auto [it, added] = groupNearest_.emplace(GroupOf(item), item.viewDepth);
        if (!added) it->second = std::min(it->second, item.viewDepth);
    }
    // With copies of A at depths 5 and 20 and one B at 10, the order is A5, A20, B10. The group
    // number stands before the item's own depth so that two groups with equal nearest depths do
    // not interleave and break up their draws.
    std::stable_sort(opaque_.begin(), opaque_.end(), [this](const MeshItem& a, const MeshItem& b) {
        const int64_t ga = GroupOf(a), gb = GroupOf(b);
        return std::make_tuple(groupNearest_.at(ga), ga, a.viewDepth) <
               std::make_tuple(groupNearest_.at(gb), gb, b.viewDepth);
    });
    // The stable sort leaves meshes of equal depth in hierarchy order, so their blending does not
    // change from frame to frame.
    std::stable_sort(
        transparent_.begin(), transparent_.end(),
        [](const MeshItem& a, const MeshItem& b) { return a.viewDepth > b.viewDepth; });
    // Texts and particles are filtered by layer alone and keep the order in which they were
    // gathered.
    for (const GatheredText& t : allTexts_)
        if (camera.SeesLayer(t.layer)) texts_.push_back({t.text, t.model});
    for (const GatheredParticles& p : allParticles_)
        if (camera.SeesLayer(p.layer)) particles_.push_back(p.system);
}

// The test errs towards keeping: a large box past a corner of the view may pass although none of
// it shows, which costs a draw but loses no picture.
bool RenderQueue::InView(const Mesh& mesh, const Matrix4x4& model,
                         const Matrix4x4& viewProjection) {
    const Matrix4x4 m = viewProjection * model;
    const Vector3 lo = mesh.boundsMin, hi = mesh.boundsMax;
    // Outside when every corner lies beyond one and the same side of the view volume.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the corner: i = 5 takes the high x, the low y and the high z.
        const Clip c = ToClip(m, {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        // Each comparison adds 0 or 1, so a count of 8 means that all corners are beyond that
        // side.
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

}  // namespace engine
