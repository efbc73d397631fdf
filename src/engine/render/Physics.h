// Rays against the colliders of the loaded scenes.
#pragma once

#include <limits>
#include <vector>

#include "engine/render/Ray.h"

namespace engine {

class BoxCollider;
class GameObject;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
};

// The board asks what the finger is on (a tile, a cell, the swipe area) by casting a ray
// from a camera through the pointer; its rules then look at the hit object's tag. Only
// enabled colliders of active objects count, filtered by the objects' layers; a ray that
// starts inside a box does not hit it.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = -1;

    // The nearest hit within maxDistance; false when there is none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);
};

}  // namespace engine
