/*
 * Keeps one set of GL buffers per mesh, uploaded on first use and freed when the mesh dies or goes
 * unused. Entries are keyed by the mesh's address but hold only a weak reference, so the cache
 * does not keep meshes alive. Get stamps an entry with the frame number, and Sweep judges idleness
 * by that stamp, so both must be given the same frame count. All of it, the destructor included,
 * makes GL calls and needs the context current.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

namespace {

// 32 bytes a vertex: position, normal, colour as four bytes, glow.
struct PackedVertex {
    // The attribute pointers in Upload take their offsets from these fields; a change of type or
    // count here must be matched there.
    float position[3];
    float normal[3];
    uint8_t color[4];
    float glow;
};
static_assert(sizeof(PackedVertex) == 32);

// Adding 0.5 rounds to the nearest step, so 0.5 becomes 128, and the clamp keeps values above 1
// from wrapping round.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries_) Free(e);
}

const GlMeshCache::Entry& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh, int64_t frame) {
    Entry& e = entries_[mesh.get()];
    // A new mesh may be allocated at the address of a dead one and find its entry. Comparing the
    // weak reference with the mesh itself catches this, and the old buffers are replaced.
    if (e.vao == 0 || e.mesh.expired() || e.mesh.lock() != mesh) {
        Free(e);
        e.mesh = mesh;
        Upload(*mesh, e);
    }
    e.lastUsed = frame;
    return e;
}

void GlMeshCache::Sweep(int64_t frame, int64_t idleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With idleFrames 10, a mesh last used in frame 5 is kept in frame 15 and freed in frame
        // 16.
        if (it->second.mesh.expired() || frame - it->second.lastUsed > idleFrames) {
            Free(it->second);
            // erase returns the next entry, so the iterator moves on only in the other branch.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Expects an entry without buffers, as Free leaves it, since the names are overwritten. Missing
// normals become up, missing colours white and missing glow 0, so a mesh needs only positions and
// indices.
void GlMeshCache::Upload(const Mesh& mesh, Entry& e) {
    std::vector<PackedVertex> packed(mesh.positions.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        PackedVertex& v = packed[i];
        const Vector3 p = mesh.positions[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        v = {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
             i < mesh.emissive.size() ? mesh.emissive[i] : 0.0f};
    }
    // Indices that point past the vertices would read outside the buffer; such a mesh is
    // broken and is drawn without them.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Takes whole triangles only: of 7 indices the last is ignored, and one bad index drops its
    // triangle but no other.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < packed.size() && mesh.indices[i + 1] < packed.size() &&
            mesh.indices[i + 2] < packed.size())
            indices.insert(indices.end(),
                           {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});

    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vertices);
    glGenBuffers(1, &e.indices);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes back to 0..1 for the shader, so 255 reads as 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, glow)));
    // These attributes advance once per instance instead of once per vertex. Their pointers are
    // not set here, so they must be set on this vertex array before drawing.
    for (GLuint a = 4; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The index buffer binding is stored in the vertex array, so it has to be made while the array
    // is bound and left in place until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Counts the indices that were kept, not those in the mesh, so a draw stays within the buffer.
    e.indexCount = static_cast<GLsizei>(indices.size());
}

void GlMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vertices) glDeleteBuffers(1, &e.vertices);
    if (e.indices) glDeleteBuffers(1, &e.indices);
    // Zeroed names make a second Free harmless and tell Get that an upload is needed.
    e.vao = e.vertices = e.indices = 0;
    e.indexCount = 0;
}

}  // namespace engine
