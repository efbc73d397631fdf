// The gallery's stored lists and the cloud saved game: whatever the two flag lists hold and
// whatever bytes the player's saved game holds, the gallery keeps 91 slots, a new flag is
// stored as 91 values, and a restore either applies a whole record or leaves the store alone.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzGame.h"
#include "app/Constant.h"
#include "engine/sdk/LocalGameServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/GalleryMnager.h"
#include "saves/SocialManager.h"

using engine::PlayerPrefs;

namespace {

// The input is three parts, split at the first two line feeds: the collected list, the
// reward list and the saved game's bytes.
std::string_view Part(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

size_t Count(const std::string& text, char c) {
    size_t n = 0;
    for (char x : text) n += x == c;
    return n;
}

void CheckGallery(std::string_view unlock, std::string_view reward) {
    PlayerPrefs::SetString(Constant::GALLERY_UNLOCK_DATA, unlock);
    PlayerPrefs::SetString(Constant::GALLERY_REWARD_DATA, reward);
    GalleryMnager* gallery = GalleryMnager::Instance();
    gallery->InitGalleryData();
    if (gallery->galleryUnlockData.size() != 91 || gallery->galleryRewardData.size() != 91)
        std::abort();
    gallery->RefreshGalleryBoxObject();
    // A flag of every stage's last building, set: the stored text has 91 values after it.
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage) {
        const int master = 1024 << stage;
        gallery->SaveGalleryData(true, stage, master, true);
        if (!gallery->IsGalleryUnlock(stage, master)) std::abort();
    }
    const std::string stored = PlayerPrefs::GetString(Constant::GALLERY_UNLOCK_DATA);
    if (stored != unlock && Count(stored, ',') != 90) std::abort();
    // Pairs without a slot are refused, not written.
    gallery->SaveGalleryData(true, 0, 2048, true);
    gallery->SaveGalleryData(false, 7, 2, true);
    gallery->SaveGalleryData(true, -1, 2, true);
    if (gallery->IsGalleryUnlock(0, 2048) || gallery->IsGalleryRewarded(7, 2)) std::abort();
}

void CheckRestore(std::string_view bytes) {
    SocialManager* social = SocialManager::Instance();
    for (int i = 0; i < 100 && !engine::LocalGameServices::IsAuthenticated(); ++i) {
        engine::LocalGameServices::Flush();
        fuzz::Game().Execute("frames 1");
    }
    if (!engine::LocalGameServices::IsAuthenticated()) std::abort();
    const std::string path =
        engine::LocalGameServices::Folder() + "/saves/" + SocialManager::SavedGameName();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, "untouched");
    bool answered = false;
    SocialManager::CloudRead result = SocialManager::CloudRead::Failed;
    social->LoadData([&](SocialManager::CloudRead r) {
        answered = true;
        result = r;
    });
    for (int i = 0; i < 10 && !answered; ++i) {
        engine::LocalGameServices::Flush();
        fuzz::Game().Execute("frames 1");
    }
    if (!answered) std::abort();
    const std::string levels = PlayerPrefs::GetString(Constant::STAGE_CLEAR_DATA);
    if (result == SocialManager::CloudRead::Applied) {
        if (levels != social->gameData.stageClearData || levels.empty()) std::abort();
        if (GalleryMnager::Instance()->galleryUnlockData.size() != 91) std::abort();
    } else if (levels != "untouched") {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Game();
    std::string_view rest = fuzz::Text(data, size);
    const std::string_view unlock = Part(rest);
    const std::string_view reward = Part(rest);
    CheckGallery(unlock, reward);
    CheckRestore(rest);
    return 0;
}
