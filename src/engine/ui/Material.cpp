/*
 * Keeps floats and textures in two separate maps keyed by name, so one name can hold both kinds at
 * once.
 */
#include "engine/ui/Material.h"

namespace engine {

bool Material::HasProperty(std::string_view name) const {
    // A texture set to null still counts as present, although GetTexture answers null for it.
    return floats_.find(name) != floats_.end() || textures_.find(name) != textures_.end();
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    // Searching by view first means only a new name costs a string.
    if (it == floats_.end())
        floats_.emplace(std::string(name), value);
    else
        it->second = value;
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Sprite> sprite) {
    auto it = textures_.find(name);
    if (it == textures_.end())
        textures_.emplace(std::string(name), std::move(sprite));
    else
        it->second = std::move(sprite);
}

const Sprite* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

}  // namespace engine
