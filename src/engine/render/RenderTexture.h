// Textures that cameras draw into, by name, so that a camera in a scene file and the
// widget that shows its picture can meet without knowing each other.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Texture.h"

namespace engine {

// A popup may show a building through a camera of its own. The camera names its target
// ("targetTexture"), the popup's image shows the texture of that name, and the renderer
// draws into it instead of uploading its pixels (which stay blank on the CPU side).
// Headless runs keep the textures but never draw into them.
class RenderTexture {
public:
    // The render texture of that name at that size, made or resized as needed.
    static std::shared_ptr<Texture> Create(const std::string& name, int width, int height);
    // Null when no texture of that name was made.
    static std::shared_ptr<Texture> Get(const std::string& name);
    static bool IsRenderTarget(const Texture* texture);
    static void Release(const std::string& name);
    static void ReleaseAll();
};

}  // namespace engine
