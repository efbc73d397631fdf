// Meshes on the GPU: uploaded once, kept while they are drawn.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

// Meshes are immutable once shared, so a mesh's vertices go to the GPU the first time it is
// drawn and stay there. Entries are keyed by the mesh's address and hold a weak reference,
// so a mesh freed and another built at the same address is uploaded afresh, and meshes
// nobody drew for a while (the buildings of another theme) give their buffers back.
//
// Each entry is a vertex array whose per-vertex attributes (locations 0 to 3: position,
// normal, colour, glow) point at its own buffer; the per-instance attributes (4 to 9) are
// pointed by the renderer at its instance buffer before each draw.
class GlMeshCache {
public:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        int64_t lastUsed = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The uploaded mesh for drawing in frame `frame`.
    const Entry& Get(const std::shared_ptr<const Mesh>& mesh, int64_t frame);
    // Frees the meshes that are gone or were not drawn for `idleFrames` frames.
    void Sweep(int64_t frame, int64_t idleFrames);
    size_t size() const { return entries_.size(); }

private:
    static void Upload(const Mesh& mesh, Entry& e);
    static void Free(Entry& e);

    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine
