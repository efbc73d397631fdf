/*
 * Keeps two flags for each building, collected and reward taken, in flat lists stored as
 * comma-joined text. The slots of all stages lie one after another, and SlotOf turns a stage and a
 * value into a position that the reads and writes share. InitGalleryData must size the stages
 * before it loads the lists, because the loaded lists are cut or padded to the total. A changed
 * flag rewrites its whole list and then calls SocialManager. RefreshGalleryBoxObject goes through
 * the buildings to decide whether the lobby marker shows.
 */
#include "progression/GalleryMnager.h"

#include <algorithm>
#include <cctype>

#include "app/Constant.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "progression/GetValue.h"
#include "saves/SocialManager.h"

TILERISE_COMPONENT(GalleryMnager);

using engine::PlayerPrefs;

namespace {

// log2 of v as the number of halvings that bring it down to 1.
int Halvings(int v) {
    // 64 takes six halvings. Division drops remainders, so 100 also gives 6, and values of 1 or
    // less give 0.
    int n = 0;
    while (v > 1) {
        v /= 2;
        ++n;
    }
    return n;
}

bool SameText(const std::string& a, const std::string& b) {
    // The casts matter: tolower is undefined for a negative char other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Empty parts are kept, so "a,,b" gives three and an empty text gives one. At the last part comma
// is npos, and substr cuts the oversized count to what remains.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace

void GalleryMnager::Awake() { InitGalleryData(); }

// Stage 0 has a Master goal of 1024 and so 10 slots, for 2, 4, up to 1024. Each later stage
// doubles the goal and adds one slot, up to 16 for stage 6, which makes 91 together.
int GalleryMnager::CalcStageBuild(int stage) {
    return Halvings(GetValue::Instance()->GetGoalValue(stage, Constant::LEVEL_MASTER));
}

std::vector<std::string> GalleryMnager::LoadList(const char* key) const {
    const std::string stored = PlayerPrefs::GetString(key);
    std::vector<std::string> list;
    // An empty text or one that starts with a comma is dropped whole, and the resize below then
    // fills the list with "false".
    if (!stored.empty() && stored.front() != ',') list = Split(stored);
    // A list written by another version (or cut short) keeps what it has; the slots it lacks
    // read as not collected, and slots beyond the 91 have no building to belong to.
    list.resize(static_cast<size_t>(totalBuildCount), "false");
    // A flag in another spelling ("True") would read as not collected and, being equal to
    // "true" but for case, never be written again: it is taken as the flag it spells.
    for (std::string& entry : list) entry = SameText(entry, "true") ? "true" : "false";
    return list;
}

void GalleryMnager::InitGalleryData() {
    totalBuildCount = 0;
    stageCount = 0;
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage) {
        stageCounts[static_cast<size_t>(stage)] = CalcStageBuild(stage);
        totalBuildCount += stageCounts[static_cast<size_t>(stage)];
        ++stageCount;
    }
    galleryUnlockData = LoadList(Constant::GALLERY_UNLOCK_DATA);
    galleryRewardData = LoadList(Constant::GALLERY_REWARD_DATA);
}

// Adds the slots of the earlier stages to the position within this one. Stage 1 with value 8 gives
// 10 + (3 - 1) = 12. A value that is no power of two falls into the slot of the power below it, so
// 9 shares the slot of 8; callers must pass real building values.
int GalleryMnager::SlotOf(int stage, int buildValue) const {
    if (stage < 0 || stage >= stageCount || buildValue < 2) return -1;
    int first = 0;
    for (int s = 0; s < stage; ++s) first += stageCounts[static_cast<size_t>(s)];
    const int index = Halvings(buildValue) - 1;
    if (index >= stageCounts[static_cast<size_t>(stage)]) return -1;
    return first + index;
}

void GalleryMnager::SaveGalleryData(bool isUnlockData, int stage, int buildValue, bool isTrue) {
    const int slot = SlotOf(stage, buildValue);
    if (slot < 0) return;
    std::vector<std::string>& list = isUnlockData ? galleryUnlockData : galleryRewardData;
    const std::string text = isTrue ? "true" : "false";
    std::string& entry = list[static_cast<size_t>(slot)];
    // An unchanged flag stops here, which spares both the rewrite of the list and the SaveDate
    // call.
    if (SameText(entry, text)) return;
    entry = text;
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) joined += ',';
        joined += list[i];
    }
    PlayerPrefs::SetString(
        isUnlockData ? Constant::GALLERY_UNLOCK_DATA : Constant::GALLERY_REWARD_DATA, joined);
    SocialManager::Instance()->SaveDate();
}

// A pair without a slot reads as false. Before InitGalleryData stageCount is 0, so every pair
// reads that way instead of indexing an empty list.
bool GalleryMnager::IsGalleryUnlock(int stage, int buildValue) const {
    const int slot = SlotOf(stage, buildValue);
    return slot >= 0 && galleryUnlockData[static_cast<size_t>(slot)] == "true";
}

bool GalleryMnager::IsGalleryRewarded(int stage, int buildValue) const {
    const int slot = SlotOf(stage, buildValue);
    return slot >= 0 && galleryRewardData[static_cast<size_t>(slot)] == "true";
}

void GalleryMnager::SetGalleryBoxObject(engine::GameObject* obj) { galleryBoxObj = obj; }

// Only ever raises isBoxActive and never lowers it, so one waiting reward is enough;
// RefreshGalleryBoxObject clears it before the round.
void GalleryMnager::CalcExistReward(int stage, int buildValue) {
    if (!IsGalleryUnlock(stage, buildValue) || IsGalleryRewarded(stage, buildValue)) return;
    const std::string key = std::to_string(stage) + "_" + std::to_string(buildValue);
    for (const char* reward : Constant::REWARD_EXIST)
        if (key == reward) isBoxActive = true;
}

void GalleryMnager::RefreshGalleryBoxObject() {
    isBoxActive = false;
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage) {
        const int master = GetValue::Instance()->GetGoalValue(stage, Constant::LEVEL_MASTER);
        for (int v = 2; v <= master; v *= 2) CalcExistReward(stage, v);
    }
    // Only the image is switched; the marker object's own active state is left alone.
    if (engine::GameObject* box = galleryBoxObj.Get())
        if (auto* image = box->GetComponent<engine::Image>()) image->set_enabled(isBoxActive);
}
