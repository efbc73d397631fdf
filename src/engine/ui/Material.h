// What an interface image is drawn with beyond its sprite and colour: a named look and the
// parameters code sets on it while the game runs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

// Most images draw their sprite as it is; a few need a look that changes from frame to frame,
// such as a stage picture that turns from its locked grey to colour as the stage opens. Such an
// image names its material in the scene file ("material": "UI/Reveal") and gets a material of
// its own, so that setting one card's property never touches another card. Properties are
// looked up by name, as shaders name their inputs; an unset float reads as 0.
//
//   "UI/Reveal"  the sprite over the bottom _Progress (0..1) of the rectangle and the texture
//                _LockedTex (else the sprite, darkened) over the rest, with a bright seam
//                between the two while the reveal is under way.
class Material {
public:
    static constexpr std::string_view kReveal = "UI/Reveal";

    explicit Material(std::string shader) : shader_(std::move(shader)) {}

    const std::string& shader() const { return shader_; }

    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Sprite> sprite);
    // Null when unset.
    const Sprite* GetTexture(std::string_view name) const;

private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> textures_;
};

}  // namespace engine
