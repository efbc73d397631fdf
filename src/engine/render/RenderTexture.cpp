/*
 * Keeps a registry of shared textures by name, which the creation, lookup and release calls all
 * work on. Releasing drops only the registry's reference, so a holder's texture lives on but no
 * longer counts as a render target.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Texture>>& Targets() {
    static std::map<std::string, std::shared_ptr<Texture>> targets;
    return targets;
}
}  // namespace

std::shared_ptr<Texture> RenderTexture::Create(const std::string& name, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Indexing adds a null slot for a new name, which is filled just below. An existing texture is
    // resized in place, so earlier holders see the new size.
    std::shared_ptr<Texture>& slot = Targets()[name];
    if (!slot)
        slot = std::make_shared<Texture>(name, width, height);
    else if (slot->width() != width || slot->height() != height)
        slot->Resize(width, height);
    return slot;
}

std::shared_ptr<Texture> RenderTexture::Get(const std::string& name) {
    auto it = Targets().find(name);
    return it == Targets().end() ? nullptr : it->second;
}

bool RenderTexture::IsRenderTarget(const Texture* texture) {
    if (!texture) return false;
    auto it = Targets().find(texture->name());
    // Comparing the pointer too keeps an ordinary texture that shares a target's name from passing
    // as one.
    return it != Targets().end() && it->second.get() == texture;
}

void RenderTexture::Release(const std::string& name) { Targets().erase(name); }

void RenderTexture::ReleaseAll() { Targets().clear(); }

}  // namespace engine
