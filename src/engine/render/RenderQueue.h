// What one camera draws this frame, gathered from the scene and put in drawing order.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;
class TextMesh;

// Deciding what to draw needs no graphics API: walking the scene once per frame, culling by
// layer and view, sorting the solid meshes so that copies of one mesh sit together (one
// instanced draw each) and the see-through ones back to front. Keeping it apart from GL lets
// tests and benchmarks look at the draw order without a context. Culling trusts each mesh's
// bounds, which the Mesh helpers keep up to date.
class RenderQueue {
public:
    struct MeshItem {
        std::shared_ptr<const Mesh> mesh;
        Matrix4x4 model;
        Color tint;
        float emissiveBoost = 1;
        bool lit = true;
        bool mirrored = false;  // a negative scale turns the faces inside out
        float viewDepth = 0;    // of the bounds' centre, along the view
        int order = 0;          // solid: which mesh, by first sight; else hierarchy order
    };
    struct TextItem {
        const TextMesh* text;
        Matrix4x4 model;
    };

    // Every drawable of the loaded scenes that is active and enabled; once per frame.
    void Gather();
    // What camera sees of the gathered drawables, in drawing order.
    void BuildFor(const Camera& camera);

    // Solid meshes, grouped by mesh and facing, the groups and the copies in each nearest first.
    const std::vector<MeshItem>& opaque() const { return opaque_; }
    // See-through meshes, farthest first.
    const std::vector<MeshItem>& transparent() const { return transparent_; }
    const std::vector<TextItem>& texts() const { return texts_; }
    const std::vector<const ParticleSystem*>& particles() const { return particles_; }

    // Whether the mesh's bounds, placed by model, lie at least partly inside the view of
    // viewProjection.
    static bool InView(const Mesh& mesh, const Matrix4x4& model, const Matrix4x4& viewProjection);

private:
    struct Gathered {
        const MeshRenderer* renderer;
        std::shared_ptr<const Mesh> mesh;
        Matrix4x4 model;
        int layer;
    };
    struct GatheredText {
        const TextMesh* text;
        Matrix4x4 model;
        int layer;
    };
    struct GatheredParticles {
        const ParticleSystem* system;
        int layer;
    };

    // One group of solid meshes drawn as one: the mesh (by first sight) and its facing.
    static int64_t GroupOf(const MeshItem& item) { return int64_t{item.order} * 2 + item.mirrored; }

    std::vector<Gathered> meshes_;
    std::unordered_map<int64_t, float> groupNearest_;
    std::vector<GatheredText> allTexts_;
    std::vector<GatheredParticles> allParticles_;
    std::vector<MeshItem> opaque_, transparent_;
    std::vector<TextItem> texts_;
    std::vector<const ParticleSystem*> particles_;
};

}  // namespace engine
