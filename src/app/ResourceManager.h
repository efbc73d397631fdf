// The shared art: interface and building-icon atlases, stage thumbnails and the templates
// of effects, land tiles and the rising score text.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ManagerTemplate.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

// Screens and the board ask for the same pictures and templates over and over; loading them
// all once, behind the first fade to black, keeps every later lookup a plain read and keeps
// loading out of the frames the player watches. Missing art yields nothing (the engine names
// the missing asset once on stderr) and the caller shows nothing in its place.
class ResourceManager : public ManagerTemplate<ResourceManager> {
public:
    static constexpr int kStageCount = 7;

    // Read again at a lookup once files arrive (the browser fetches them after the title).
    mutable std::array<std::shared_ptr<engine::Sprite>, kStageCount> Arr_Thumbnail;
    mutable std::array<std::shared_ptr<engine::Sprite>, kStageCount> Arr_Thumbnail_Gray;
    mutable uint64_t mThumbnailGeneration = 0;
    // Templates are held as copies of their own, so a later clear of the engine's template
    // cache cannot pull them away. Effect kind (the effect pools' numbering) to template:
    std::map<int, std::shared_ptr<const engine::Template>> mDict_EffectAssets;
    // Index = stage.
    std::vector<std::shared_ptr<const engine::Template>> mList_LandTile;
    std::shared_ptr<const engine::Template> mRisingText;
    std::shared_ptr<engine::SpriteAtlas> mBIconAtlas;
    std::shared_ptr<engine::SpriteAtlas> mUIAtlas;

    void Init() override;

    std::shared_ptr<engine::Sprite> GetUIImage(std::string_view spriteName) const;
    std::shared_ptr<engine::Sprite> GetBIconImage(std::string_view spriteName) const;
    // The icon of the goal building of that stage and level; the grey flag changes nothing.
    std::shared_ptr<engine::Sprite> GetMissionIconImage(int _stage, int _level, bool _isgray) const;
    std::shared_ptr<engine::Sprite> GetCurrentStageMissionIcon() const;
    std::shared_ptr<engine::Sprite> GetBoostIconImage() const;
    // Null for a stage outside 0-6.
    std::shared_ptr<engine::Sprite> GetThumbnailImage(int _stage, bool _isGray) const;
    // Null (and "Effect Null" in the log) for a kind without a template.
    const engine::Template* GetEffect(int _index) const;
    // Null for a stage without a land tile.
    const engine::Template* GetLandTile(int _stage) const;
    const engine::Template* GetRisingText() const { return mRisingText.get(); }

private:
    static std::shared_ptr<engine::Sprite> FromAtlas(
        const std::shared_ptr<engine::SpriteAtlas>& atlas, std::string_view name);
    // A copy of the template at path; null (named once on stderr) when it is missing.
    static std::shared_ptr<const engine::Template> Load(const std::string& path);
};
