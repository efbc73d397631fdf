/*
 * Aims a light by its object's rotation and finds the strongest enabled one.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

TILERISE_COMPONENT(Light);

Vector3 Light::direction() const {
    return (transform()->rotation() * Vector3::forward()).normalized();
}

Light* Light::Brightest() {
    Light* best = nullptr;
    // Only a strictly greater intensity replaces the choice, so the first of equals stays.
    for (Light* l : GameObject::FindObjectsOfType<Light>())
        if (l->enabled() && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

void Light::Properties(PropertyVisitor& v) {
    v("type", type);
    v("color", color);
    v("intensity", intensity);
}

}  // namespace engine
