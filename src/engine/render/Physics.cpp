/*
 * Casts rays by testing the scene's box colliders one after another. ForEachHit filters them and
 * fills in the hit records; Raycast keeps the nearest, while RaycastAll gathers and sorts them.
 */
#include "engine/render/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/BoxCollider.h"

namespace engine {

namespace {

bool InMask(int layer, int mask) {
    // The range check comes first because shifting by 32 or more, or by a negative count, is
    // undefined. A mask of -1 admits all 32 layers.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

template <typename Fn>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, Fn&& fn) {
    for (BoxCollider* box : GameObject::FindObjectsOfType<BoxCollider>()) {
        // The cheap tests run before the intersection.
        if (!box->enabled() || !InMask(box->gameObject()->layer(), layerMask)) continue;
        const std::optional<BoxCollider::Entry> entry = box->Intersect(ray);
        if (!entry || entry->distance > maxDistance) continue;
        RaycastHit hit;
        hit.distance = entry->distance;
        hit.point = ray.GetPoint(entry->distance);
        hit.normal = entry->normal;
        hit.collider = box;
        hit.gameObject = box->gameObject();
        hit.transform = box->transform();
        fn(hit);
    }
}

}  // namespace

// On a miss, hit keeps whatever the caller had in it.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    // Strictly nearer only: of two boxes at the same distance the first in the hierarchy wins.
    ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) {
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    });
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) { hits.push_back(h); });
    // A stable sort keeps ties in the order found, so the first element matches what Raycast
    // picks.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace engine
