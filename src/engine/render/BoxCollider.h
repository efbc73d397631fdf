// A box that rays can hit: what a tap on a tile, a cell or the swipe area lands on.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

// Picking goes through colliders rather than meshes, so that what a finger can hit is
// chosen by the scene (a generous box around a tile, an invisible swipe area) and stays
// cheap. The box is in its object's local space and follows the object's world transform,
// rotation and scale included.
class BoxCollider : public Component {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    // Where ray first enters the box, as the distance along it and the surface normal there;
    // nullopt when it misses, when the box has no volume, or when the ray starts inside.
    struct Entry {
        float distance;
        Vector3 normal;
    };
    std::optional<Entry> Intersect(const Ray& ray) const;
    Vector3 worldCenter() const;

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
