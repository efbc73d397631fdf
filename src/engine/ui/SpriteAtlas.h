// Named sprites on a texture, loaded by resource path or registered by a generator.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class Texture;

// Images name their sprite by atlas and name ("UI Atlas", "btn_close"), and code asks an
// atlas for a sprite by a built name ("BIcon_1_64"). The art generator makes most atlases at
// start-up and registers them under their resource paths; committed art is a PNG with a JSON
// description beside it, loaded on first use:
//
//   Atlas/Icons.json: {"texture": "Icons.png",
//                      "sprites": [{"name": "star", "rect": [x, y, w, h],
//                                   "border": [left, bottom, right, top], "pivot": [0.5, 0.5]}]}
//
// rects in pixels from the texture's top-left; the texture path is relative to the JSON's
// folder. An atlas may hold sprites of several textures (pages).
class SpriteAtlas {
public:
    SpriteAtlas(std::string path, std::shared_ptr<Texture> texture);

    // A registered atlas, else one read from the asset folders (kept for later calls);
    // nullptr and one line on stderr when neither exists.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& path);
    // Makes an atlas available under a path, ahead of the files; registering again replaces.
    static void Register(const std::string& path, std::shared_ptr<SpriteAtlas> atlas);
    // A sprite of an atlas by path and name; nullptr when either is missing.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& atlasPath, std::string_view name);
    // Forgets the atlases read from files (registered ones stay, as generated art does).
    static void ClearLoaded();

    const std::string& path() const { return path_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Adds a sprite on the atlas's texture; pixels from the texture's top-left.
    std::shared_ptr<Sprite> AddSprite(const std::string& name, Rect pixels,
                                      Sprite::Border border = {}, Vector2 pivot = {0.5f, 0.5f});
    // Adds a sprite of another texture (another page).
    std::shared_ptr<Sprite> AddSprite(const std::string& name, std::shared_ptr<Texture> page,
                                      Rect pixels, Sprite::Border border = {},
                                      Vector2 pivot = {0.5f, 0.5f});
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    size_t spriteCount() const { return sprites_.size(); }
    std::vector<std::string> spriteNames() const;

private:
    static std::shared_ptr<SpriteAtlas> ReadFiles(const std::string& path);

    std::string path_;
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
