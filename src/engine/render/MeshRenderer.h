// Draws a mesh at its object's place: the building of a tile, a board cell, the ground.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// The material is a handful of fields rather than a shader asset: every model of the game
// is flat-shaded vertex colour, so what varies is a tint, whether light falls on it,
// whether it is see-through (drawn after the solid ones, back to front) and how strongly
// its lit windows glow. The mesh is named ("building/3/1024") and found through the
// MeshLibrary on first use; code may hand one in directly.
class MeshRenderer : public Component {
public:
    std::string mesh;
    Color color = Color::white();  // multiplies the vertex colours; its alpha fades the object
    bool lit = true;
    bool transparent = false;
    float emissiveBoost = 1;  // scales the vertex glow

    // The mesh to draw: the one handed in, else the named one (looked up once per name).
    std::shared_ptr<const Mesh> sharedMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> m);

    void Properties(PropertyVisitor& v) override;

private:
    mutable std::shared_ptr<const Mesh> resolved_;
    mutable std::string resolvedName_;
    bool handedIn_ = false;
};

}  // namespace engine
