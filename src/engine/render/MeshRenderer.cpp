#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TILERISE_COMPONENT(MeshRenderer);

std::shared_ptr<const Mesh> MeshRenderer::sharedMesh() const {
    if (handedIn_) return resolved_;
    if (mesh.empty()) return nullptr;
    if (!resolved_ || resolvedName_ != mesh) {
        resolved_ = MeshLibrary::Get(mesh);
        resolvedName_ = mesh;
    }
    return resolved_;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    resolved_ = std::move(m);
    resolvedName_.clear();
    handedIn_ = resolved_ != nullptr;
}

void MeshRenderer::Properties(PropertyVisitor& v) {
    const std::string before = mesh;
    v("mesh", mesh);
    // A name given (by a file or a clone) wins over a mesh handed in earlier.
    if (mesh != before) handedIn_ = false;
    v("color", color);
    v("lit", lit);
    v("transparent", transparent);
    v("emissiveBoost", emissiveBoost);
}

}  // namespace engine
