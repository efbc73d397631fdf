/*
 * Finds atlases by resource path, and sprites in them by name, from one state shared by the whole
 * process. Load tries the registered atlases, then those read earlier, and only then the files; a
 * path that failed is not read again until the resources' generation changes or the failure is
 * cleared. ReadFiles parses the description, loads the texture it names and passes each usable
 * entry to AddSprite, so a bad entry costs one sprite and not the atlas.
 */
#include "engine/ui/SpriteAtlas.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/ui/TextureFile.h"

namespace engine {

namespace {

// Registered and loaded atlases sit in separate maps so that ClearLoaded can drop one kind and
// keep the other.
struct AtlasState {
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> registered;
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> loaded;
    std::set<std::string, std::less<>> failed;
    // The resources' generation the failures were met in: an arrival may bring them.
    uint64_t failedGeneration = 0;
};

// Built on the first call, so an atlas can be registered even while other static objects are still
// being constructed.
AtlasState& S() {
    static AtlasState s;
    return s;
}

// Keeps the slash, so a file name can be appended directly: "Atlas/Icons.json" gives "Atlas/", and
// a path without a slash gives an empty string.
std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Checked before elements are read as floats, because get<float>() throws on a value of another
// type.
bool Numbers(const nlohmann::json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string path, std::shared_ptr<Texture> texture)
    : path_(std::move(path)), texture_(std::move(texture)) {}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& path) {
    auto& s = S();
    if (auto it = s.registered.find(path); it != s.registered.end()) return it->second;
    if (auto it = s.loaded.find(path); it != s.loaded.end()) return it->second;
    if (s.failedGeneration != Resources::Generation()) {
        s.failed.clear();
        s.failedGeneration = Resources::Generation();
    }
    if (s.failed.count(path)) return nullptr;
    std::shared_ptr<SpriteAtlas> atlas = ReadFiles(path);
    if (!atlas) {
        // Remembered so that a widget asking again and again does not reread the file and log the
        // same error.
        s.failed.insert(path);
        return nullptr;
    }
    s.loaded[path] = atlas;
    return atlas;
}

// A null atlas removes the registration, after which Load falls back to an atlas read earlier or
// to the files. Dropping the failure lets that path be tried afresh.
void SpriteAtlas::Register(const std::string& path, std::shared_ptr<SpriteAtlas> atlas) {
    S().failed.erase(path);
    if (atlas)
        S().registered[path] = std::move(atlas);
    else
        S().registered.erase(path);
}

std::shared_ptr<Sprite> SpriteAtlas::LoadSprite(const std::string& atlasPath,
                                                std::string_view name) {
    std::shared_ptr<SpriteAtlas> atlas = Load(atlasPath);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

// Sprites already handed out stay usable, since each one shares ownership of its texture. Clearing
// the failures makes Load try those paths again.
void SpriteAtlas::ClearLoaded() {
    S().loaded.clear();
    S().failed.clear();
}

std::shared_ptr<Sprite> SpriteAtlas::AddSprite(const std::string& name, Rect pixels,
                                               Sprite::Border border, Vector2 pivot) {
    return AddSprite(name, texture_, pixels, border, pivot);
}

std::shared_ptr<Sprite> SpriteAtlas::AddSprite(const std::string& name,
                                               std::shared_ptr<Texture> page, Rect pixels,
                                               Sprite::Border border, Vector2 pivot) {
    auto sprite = std::make_shared<Sprite>(name, std::move(page), pixels, border, pivot, path_);
    // A repeated name replaces the entry; holders of the earlier sprite keep the old one.
    sprites_[name] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> out;
    for (auto& [name, sprite] : sprites_) out.push_back(name);
    return out;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::ReadFiles(const std::string& path) {
    const std::optional<std::string> text = Resources::LoadBytes(path);
    if (!text) return nullptr;
    // With exceptions turned off, malformed text comes back as a discarded value, which is tested
    // first below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("texture") ||
        !doc["texture"].is_string()) {
        engine::LogError("atlas {}: not an atlas description", path.c_str());
        return nullptr;
    }
    std::shared_ptr<Texture> texture =
        LoadTextureFile(Folder(path) + doc["texture"].get<std::string>());
    if (!texture) return nullptr;
    auto atlas = std::make_shared<SpriteAtlas>(path, texture);
    const Rect whole{0, 0, static_cast<float>(texture->width()),
                     static_cast<float>(texture->height())};
    if (auto it = doc.find("sprites"); it != doc.end() && it->is_array())
        for (auto& sj : *it) {
            // The contains checks must come before the lookups: indexing a const JSON object by a
            // missing key is not allowed.
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string() ||
                !sj.contains("rect") || !Numbers(sj["rect"], 4))
                continue;
            const auto& r = sj["rect"];
            // Touching the edge is accepted: on a texture 64 wide, x 54 with width 10 ends at 64
            // and passes, while x 60 ends at 70 and is refused.
            const Rect px{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                          r[3].get<float>()};
            // A sprite reaching outside its texture would sample its neighbours' pixels.
            if (px.width <= 0 || px.height <= 0 || px.x < 0 || px.y < 0 ||
                px.x + px.width > whole.width || px.y + px.height > whole.height) {
                engine::LogError("atlas {}: sprite {} lies outside its texture", path.c_str(),
                                 sj["name"].get<std::string>().c_str());
                continue;
            }
            // Stays all zero, meaning nothing is sliced, when the border is absent or is not four
            // numbers.
            Sprite::Border border;
            if (sj.contains("border") && Numbers(sj["border"], 4)) {
                const auto& b = sj["border"];
                border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(),
                          b[3].get<float>()};
            }
            Vector2 pivot{0.5f, 0.5f};
            if (sj.contains("pivot") && Numbers(sj["pivot"], 2))
                pivot = {sj["pivot"][0].get<float>(), sj["pivot"][1].get<float>()};
            atlas->AddSprite(sj["name"].get<std::string>(), px, border, pivot);
        }
    return atlas;
}

}  // namespace engine
