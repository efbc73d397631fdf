/*
 * Loads the shared sprites and templates in Init and answers lookups from them. Building icons
 * pass through GetValue, which turns a stage, level or goal into a sprite name, and then through
 * the atlas. Thumbnails are the one part that may be loaded again later: a lookup that finds a gap
 * retries the missing ones when the resource generation has changed since the last attempt.
 * Lookups give null for art that could not be loaded.
 */
#include "app/ResourceManager.h"

#include <string>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/ui/TextureFile.h"
#include "progression/GetValue.h"

TILERISE_COMPONENT(ResourceManager);

namespace {

// Effect kind → template, numbered as the effect pools number them.
const std::pair<int, const char*> kEffects[] = {
    {0, "Prefabs/Effect/NonClickArea_effect_Obj"}, {1, "Prefabs/Effect/ClickArea_effect_Obj"},
    {2, "Prefabs/Effect/item4Effect_Obj"},         {3, "Prefabs/Effect/tile_destroy_Obj"},
    {4, "Prefabs/Effect/tile_destroysingle_Obj"},
};

// A texture that does not load leaves a null sprite, which GetThumbnailImage takes as the sign
// that a retry may be due.
std::shared_ptr<engine::Sprite> Thumbnail(const std::string& path) {
    std::shared_ptr<engine::Texture> texture = engine::LoadTextureFile(path);
    return texture ? engine::Sprite::FromTexture(std::move(texture), path) : nullptr;
}

}  // namespace

void ResourceManager::Init() {
    mBIconAtlas = engine::SpriteAtlas::Load("UI Building_Icons");
    mUIAtlas = engine::SpriteAtlas::Load("UI Atlas");
    for (int i = 0; i < kStageCount; ++i) {
        // Files count from 1 and stages from 0: stage 0 uses "thumb1" and "thumb1_gray".
        const std::string stem = "UI Textures/thumb" + std::to_string(i + 1);
        Arr_Thumbnail[static_cast<size_t>(i)] = Thumbnail(stem);
        Arr_Thumbnail_Gray[static_cast<size_t>(i)] = Thumbnail(stem + "_gray");
    }
    mThumbnailGeneration = engine::Resources::Generation();
    mDict_EffectAssets.clear();
    // A missing effect gets no entry, so GetEffect reports it. The land tiles below keep their
    // null entries instead, because dropping one would shift the later stages to the wrong index.
    for (const auto& [kind, path] : kEffects)
        if (auto effect = Load(path)) mDict_EffectAssets[kind] = std::move(effect);
    mList_LandTile.clear();
    for (int i = 0; i < kStageCount; ++i)
        mList_LandTile.push_back(Load("Prefabs/landTile" + std::to_string(i + 1)));
    mRisingText = Load("Prefabs/risingText");
    // This comes last because it sets bInit, which SceneHandler waits for before it loads the
    // lobby.
    ManagerBase::Init();
}

std::shared_ptr<const engine::Template> ResourceManager::Load(const std::string& path) {
    const engine::Template* found = engine::Resources::LoadTemplate(path);
    return found ? std::make_shared<const engine::Template>(*found) : nullptr;
}

std::shared_ptr<engine::Sprite> ResourceManager::FromAtlas(
    const std::shared_ptr<engine::SpriteAtlas>& atlas, std::string_view name) {
    return atlas ? atlas->GetSprite(name) : nullptr;
}

std::shared_ptr<engine::Sprite> ResourceManager::GetUIImage(std::string_view spriteName) const {
    return FromAtlas(mUIAtlas, spriteName);
}

std::shared_ptr<engine::Sprite> ResourceManager::GetBIconImage(std::string_view spriteName) const {
    return FromAtlas(mBIconAtlas, spriteName);
}

std::shared_ptr<engine::Sprite> ResourceManager::GetMissionIconImage(int _stage, int _level,
                                                                     bool) const {
    // Two steps: the stage and level give the goal value, and the stage and goal give the icon
    // name.
    GetValue* values = GetValue::Instance();
    const int goal = values->GetGoalValue(_stage, _level);
    return GetBIconImage(values->GetMissionIconName(_stage, goal));
}

std::shared_ptr<engine::Sprite> ResourceManager::GetCurrentStageMissionIcon() const {
    return GetBIconImage(GetValue::Instance()->GetCurrentStageMissionIconName());
}

std::shared_ptr<engine::Sprite> ResourceManager::GetBoostIconImage() const {
    return GetBIconImage(GetValue::Instance()->GetCurrentStageBoostIconName());
}

std::shared_ptr<engine::Sprite> ResourceManager::GetThumbnailImage(int _stage, bool _isGray) const {
    if (_stage < 0 || _stage >= kStageCount) return nullptr;
    auto& list = _isGray ? Arr_Thumbnail_Gray : Arr_Thumbnail;
    auto& thumbnail = list[static_cast<size_t>(_stage)];
    // The generation check limits retries to one pass per change, so a picture that stays missing
    // is not loaded again at each lookup. The pass covers all stages and both arrays because they
    // share one generation number; filling just the requested picture would leave the other gaps
    // without a retry until the next change.
    if (!thumbnail && mThumbnailGeneration != engine::Resources::Generation()) {
        mThumbnailGeneration = engine::Resources::Generation();
        for (int i = 0; i < kStageCount; ++i) {
            const std::string stem = "UI Textures/thumb" + std::to_string(i + 1);
            auto& color = Arr_Thumbnail[static_cast<size_t>(i)];
            auto& gray = Arr_Thumbnail_Gray[static_cast<size_t>(i)];
            if (!color) color = Thumbnail(stem);
            if (!gray) gray = Thumbnail(stem + "_gray");
        }
    }
    // This is a reference into the array, so it already sees a sprite the loop has just stored.
    return thumbnail;
}

const engine::Template* ResourceManager::GetEffect(int _index) const {
    auto it = mDict_EffectAssets.find(_index);
    if (it == mDict_EffectAssets.end()) {
        engine::Debug::LogError("Effect Null");
        return nullptr;
    }
    // The map keeps ownership; the pointer is good only while the entry stays in it.
    return it->second.get();
}

const engine::Template* ResourceManager::GetLandTile(int _stage) const {
    // Checking against the list's own size also covers a call before Init, when the list is empty.
    if (_stage < 0 || _stage >= static_cast<int>(mList_LandTile.size())) return nullptr;
    return mList_LandTile[static_cast<size_t>(_stage)].get();
}
