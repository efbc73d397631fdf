// Decodes the game's own picture files (PNG) into textures.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture;

// Committed interface art is PNG in the asset folders; it is trusted, but a damaged or
// oversized file must still fail cleanly: nullptr and one line on stderr.
std::shared_ptr<Texture> LoadTextureFile(const std::string& resourcePath);
// The same from bytes in memory; name is what the texture is called.
std::shared_ptr<Texture> DecodeTexture(const std::string& bytes, const std::string& name);

}  // namespace engine
