/*
 * Runs the game's ads: a banner, an interstitial, a rewarded video, a rewarded interstitial and a
 * native ad, together with the house ads that supply their content. Init reads the unit ids,
 * configures the network and starts the first loads, so it has to come before the rest.
 * Interstitials follow a cycle of load, show, close and reload, with isActiveInterstitialAd
 * barring a second one meanwhile. A rewarded video's callbacks only set flags, and Update turns
 * them into the payout. Full-screen ads also steer the music and the attendance check.
 */
#include "services/AdmobManager.h"

#include <algorithm>
#include <cctype>

#include "app/Constant.h"
#include "app/GameBoot.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "progression/AttendManager.h"
#include "progression/StageManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(AdmobManager);

namespace {

// `state` shows the full-screen ad that covers the game, and `ad:close` is its close button.
[[maybe_unused]] const bool kDriverBound = [] {
    // The bool exists to run this registration during static initialisation, before an
    // AdmobManager is needed.
    engine::Driver::AddStateField("ad", []() -> std::optional<nlohmann::json> {
        const std::optional<engine::LocalAds::ShownAd> shown = engine::LocalAds::Shown();
        // JSON null states that no ad is showing; the field itself stays in the state.
        if (!shown) return nlohmann::json(nullptr);
        return nlohmann::json{{"format", shown->format}, {"closable", shown->closable}};
    });
    engine::Driver::AddPathResolver("ad", [](std::string_view key) -> engine::GameObject* {
        return key == "close" ? engine::LocalAds::CloseButton() : nullptr;
    });
    return true;
}();

bool InGameScene() { return engine::SceneManager::GetActiveScene()->name() == "game"; }

// The day's first ad moment brings the daily truck; during an opening sequence its own end
// checks instead, so the truck never covers an announcement.
void CheckAttendance() {
    // While bUnlockMode is set this does nothing, so both callers below can call it without
    // checking first.
    if (!StageManager::Instance()->bUnlockMode) AttendManager::Instance()->CheckAttend();
}

// The network's serving rules; a missing key keeps the network's default.
engine::LocalAds::Config NetworkConfig(const engine::Settings& settings) {
    engine::LocalAds::Config config;
    // The fallback is the value the fresh Config already holds, so the defaults are kept in one
    // place.
    config.fillPercent = static_cast<int>(settings.GetInt("adFillPercent", config.fillPercent));
    config.loadMilliseconds =
        static_cast<int>(settings.GetInt("adLoadMilliseconds", config.loadMilliseconds));
    config.loadError = settings.GetString("adLoadError");
    config.interstitialCapSeconds = static_cast<int>(
        settings.GetInt("adInterstitialCapSeconds", config.interstitialCapSeconds));
    config.rewardedSeconds =
        static_cast<int>(settings.GetInt("adRewardedSeconds", config.rewardedSeconds));
    return config;
}

// Each city's colour on its house ads.
constexpr engine::Color kStageAccents[] = {
    {0.28f, 0.62f, 0.36f, 1}, {0.85f, 0.6f, 0.2f, 1}, {0.42f, 0.45f, 0.7f, 1},
    {0.7f, 0.32f, 0.3f, 1},   {0.2f, 0.55f, 0.7f, 1}, {0.55f, 0.38f, 0.7f, 1},
    {0.9f, 0.45f, 0.25f, 1},
};

}  // namespace

void AdmobManager::Init() {
    // Without this guard a second call would replace the banner and interstitial objects and start
    // their loads over.
    if (bInit) return;
    deviceID = engine::Device::deviceUniqueIdentifier();
    // The character goes through unsigned char because std::toupper is undefined for negative
    // values other than EOF.
    std::transform(deviceID.begin(), deviceID.end(), deviceID.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });

    const engine::Settings& settings = GameSettings();
    // The setting can switch test mode on but not off: an isTest that is already true stays true.
    isTest = isTest || settings.GetBool("adTestMode");
    bannerId = settings.GetString("adBannerId");
    interstitialId = settings.GetString("adInterstitialId");
    rewardInterstitialId = settings.GetString("adRewardedInterstitialId");
    rewardId = settings.GetString("adRewardedId");
    nativeId = settings.GetString("adNativeId");
    appOpenId = settings.GetString("adAppOpenId");

    // The serving rules and the creative source are in place before the network starts and before
    // the loads below ask it for ads.
    LocalAds::Configure(NetworkConfig(settings));
    LocalAds::SetCreativeSource(&AdmobManager::HouseAd);
    LocalAds::Initialize(
        [](const std::string& status) { engine::Debug::Log("initStatus: " + status); });
    LoadBannerAD();
    InitInterstitialAD();
    LoadInterstitialAD();
    InitRewardAD();
    LoadRewardAD();
    LoadNativeAd();
    ManagerBase::Init();
}

engine::LocalAds::AdRequest AdmobManager::Request() const {
    LocalAds::AdRequest request;
    // Relies on Init having filled deviceID; outside test mode the request carries no test
    // devices.
    if (isTest) request.testDevices = {"SIMULATOR", deviceID};
    return request;
}

// Banner.

void AdmobManager::LoadBannerAD() {
    adaptiveSize = LocalAds::AnchoredAdaptiveBannerSize(LocalAds::kScreenWidthPoints);
    bottomBanner = std::make_unique<LocalAds::BannerView>(isTest ? bannerIdTest : bannerId,
                                                          adaptiveSize, LocalAds::AdPosition::Top);
    bottomBanner->LoadAd(Request());
    // Loaded at start but kept out of sight, so that ShowBannerAD has a banner to reveal without
    // waiting for a load.
    bottomBanner->Hide();
}

void AdmobManager::ShowBannerAD() {
    if (!isActiveBanner) {
        isActiveBanner = true;
        if (bottomBanner) bottomBanner->Show();
    }
    // Runs even if the banner was already active: a newly loaded game scene brings a new top bar
    // that still has to be moved down.
    TopUiRefresh();
}

void AdmobManager::HideBannerAD() {
    isActiveBanner = false;
    if (bottomBanner) bottomBanner->Hide();
    TopUiRefresh();
}

void AdmobManager::TopUiRefresh() {
    engine::GameObject* top = engine::GameObject::Find("Canvas/SafeArea/Top");
    // Scenes without the bar, and scenes other than the game, are left alone, so callers need not
    // know which scene is up.
    if (!top || !InGameScene()) return;
    // The position is set outright and not shifted, so repeated refreshes do not add up.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(top->transform()))
        rect->anchoredPosition = {0, isActiveBanner ? -kTopBarBannerOffset : 0.0f};
}

// Interstitial.

void AdmobManager::InitInterstitialAD() {
    // The new object has no handlers yet; LoadInterstitialAD attaches them, so the two are called
    // as a pair.
    interstitialAd =
        std::make_unique<LocalAds::InterstitialAd>(isTest ? interstitialIdTest : interstitialId);
}

void AdmobManager::LoadInterstitialAD() {
    interstitialAd->OnAdLoaded = [this] { HandleOnAdLoaded(); };
    interstitialAd->OnAdClosed = [this] { HandleOnAdClosed(); };
    interstitialAd->OnAdFailedToLoad = [this](const std::string& m) { HandleOnAdFailedToLoad(m); };
    interstitialAd->LoadAd(Request());
}

bool AdmobManager::IsSowIntersitialAD() const {
    // A missing object counts as not loaded, so this can be asked before Init.
    return interstitialAd && interstitialAd->IsLoaded();
}

void AdmobManager::PlaySceneMusic() {
    SoundManager* sound = SoundManager::Instance();
    if (InGameScene())
        sound->PlayMusicGame();
    else
        sound->PlayTitleMusic();
}

void AdmobManager::ShowIntersititialAD() {
    // An ad already on screen keeps the screen, silent: replacing the interstitial that shows
    // would take it off screen without its close and leave isActiveInterstitialAd set for
    // good. A loaded interstitial waits for the next ask.
    if (LocalAds::Shown() || isActiveInterstitialAd) return;
    SoundManager::Instance()->StopMusic();
    // Music is restarted before it is known whether an ad will show. If none is loaded, the
    // scene's track simply plays on; otherwise it is stopped again just before Show.
    PlaySceneMusic();
    CheckAttendance();
    if (!IsSowIntersitialAD()) {
        // Nothing is shown for this ask: the object is replaced and a new load begins, to be used
        // by a later ask.
        if (interstitialAd) interstitialAd->Destroy();
        InitInterstitialAD();
        LoadInterstitialAD();
        return;
    }
    // Raised before Show, so that anything run from inside Show already finds the ad active.
    isActiveInterstitialAd = true;
    SoundManager::Instance()->StopMusic();
    interstitialAd->Show();
}

void AdmobManager::HandleOnAdLoaded() {}

void AdmobManager::HandleOnAdClosed() {
    CheckAttendance();
    PlaySceneMusic();
    UIManager* ui = UIManager::Instance();
    // Only a Pause popup on top is closed; with another popup in front, the stack stays as it is.
    if (ui->CheckCurrentPopUpFocus(UIManager::Pause)) ui->ClosePopupUI();
    interstitialAd->Destroy();
    // Until this is cleared, ShowIntersititialAD returns at once.
    isActiveInterstitialAd = false;
    if (!interstitialAd->IsLoaded()) {
        InitInterstitialAD();
        LoadInterstitialAD();
    }
}

void AdmobManager::HandleOnAdFailedToLoad(const std::string& message) {
    // No retry is made here; the next ShowIntersititialAD finds nothing loaded and starts the load
    // again.
    engine::Debug::Log("HandleOnAdFailedToLoad = " + message);
}

// Rewarded video.

void AdmobManager::InitRewardAD() {
    // Points to the network's single shared object, which this manager does not own. It is reused
    // for each load, so its handlers are attached once here and not per load as with
    // interstitials.
    rewardBasedViedoAd = &LocalAds::RewardBasedVideoAd::Instance();
    rewardBasedViedoAd->OnAdClosed = [this] { OnCloseRewardAD(); };
    rewardBasedViedoAd->OnAdRewarded = [this](const LocalAds::Reward&) { OnAdRewarded(); };
    rewardBasedViedoAd->OnAdFailedToLoad = [this](const std::string& m) { OnAdFailToLoad(m); };
}

void AdmobManager::LoadRewardAD() {
    // Never with test devices, in either mode.
    if (rewardBasedViedoAd)
        rewardBasedViedoAd->LoadAd(LocalAds::AdRequest{}, isTest ? rewardIdTest : rewardId);
}

void AdmobManager::ShowRewardAD() {
    if (!rewardBasedViedoAd) return;
    // There are three outcomes: a loaded video shows if the screen is free, a loaded one behind
    // another ad stays for a later ask, and an unloaded one only starts loading.
    if (rewardBasedViedoAd->IsLoaded() && !LocalAds::Shown()) {
        SoundManager::Instance()->StopMusic();
        rewardBasedViedoAd->Show();
        return;
    }
    if (!rewardBasedViedoAd->IsLoaded()) LoadRewardAD();
}

// Pays nothing itself; Update does that once isAdClosed is set as well.
void AdmobManager::OnAdRewarded() { isRewarded = true; }

void AdmobManager::OnCloseRewardAD() {
    // Brings back the music ShowRewardAD stopped, then requests the next video straight away so
    // that it has time to load.
    SoundManager::Instance()->PlayMusic();
    LoadRewardAD();
    isAdClosed = true;
}

void AdmobManager::OnAdFailToLoad(const std::string& message) {
    engine::Debug::Log("OnAdFailToLoad = " + message);
}

// The payout, on the main thread and once: both flags are cleared before the next frame.
void AdmobManager::Update() {
    if (!isRewarded || !isAdClosed) return;
    // Cleared before the payout runs, so a flag raised from within it is not wiped afterwards.
    isRewarded = false;
    isAdClosed = false;
    // A copy: the payout may store the next caller's action.
    if (std::function<void()> payout = rewardCallback) payout();
}

// Rewarded interstitial.

void AdmobManager::LoadRewardedIntersititialAd() {
    // The ad object does not exist until the load succeeds; it arrives through the callback,
    // unlike the interstitial, which is created first and then loaded.
    LocalAds::RewardedInterstitialAd::LoadAd(
        isTest ? rewardInterstitialIdTest : rewardInterstitialId, Request(),
        [this](std::shared_ptr<LocalAds::RewardedInterstitialAd> ad,
               const std::optional<std::string>& error) { adLoadCallback(std::move(ad), error); });
}

void AdmobManager::adLoadCallback(std::shared_ptr<LocalAds::RewardedInterstitialAd> ad,
                                  const std::optional<std::string>& error) {
    // On an error the pointer is left alone, so an ad received earlier is kept.
    if (error) return;
    rewardedInterstitialAd = std::move(ad);
}

void AdmobManager::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd)
        rewardedInterstitialAd->Show(
            [this](const LocalAds::Reward&) { userEarnedRewardCallback(); });
}

void AdmobManager::userEarnedRewardCallback() {}

// Native ad.

void AdmobManager::LoadNativeAd() {
    // One native ad is enough, so later calls do nothing after a success. A failure leaves the
    // flag false, and the next call builds a new loader.
    if (isLoadedNativeAd) return;
    nativeLoader_ = std::make_unique<LocalAds::AdLoader>(isTest ? nativeIdTest : nativeId);
    nativeLoader_->OnUnifiedNativeAdLoaded = [this](std::shared_ptr<LocalAds::NativeAd> ad) {
        HandleUnifiedNativeAdLoaded(std::move(ad));
    };
    nativeLoader_->OnAdFailedToLoad = [this](const std::string& m) {
        HandleNativeAdFailedToLoad(m);
    };
    nativeLoader_->LoadAd(Request());
}

void AdmobManager::HandleUnifiedNativeAdLoaded(std::shared_ptr<LocalAds::NativeAd> ad) {
    nativeAd = std::move(ad);
    isLoadedNativeAd = true;
}

void AdmobManager::HandleNativeAdFailedToLoad(const std::string&) {}

// House ads: the cities other than the one being played, each with its panorama, its goal
// building's icon and description, in the player's language.
engine::LocalAds::Creative AdmobManager::HouseAd(int serial) {
    // The pointer is tested, so an ad can be made while no StageManager exists; playing is then
    // -1, matches no stage, and all of them are candidates.
    const StageManager* stages = StageManager::sInstance.Get();
    const int playing = stages ? stages->iSelectStage : -1;
    int others[Constant::STAGE_COUNT];
    int count = 0;
    for (int s = 0; s < Constant::STAGE_COUNT; ++s)
        if (s != playing) others[count++] = s;
    // Successive serials walk through the list in turn. With stage 2 being played the list is 0,
    // 1, 3, 4, 5, 6, so serial 8 gives 8 % 6 = 2 and picks stage 3. The unsigned casts keep the
    // index in range for a negative serial.
    const int stage = others[static_cast<unsigned>(serial) % static_cast<unsigned>(count)];
    const std::string n = std::to_string(stage + 1);
    // Names the goal building in text and icon keys: stage 3 gives "4_512", from 3 + 1 and 64 <<
    // 3, and so "Desc_4_512" and "BIcon_4_512".
    const std::string building = n + "_" + std::to_string(64 << stage);

    LanguageManager* text = LanguageManager::Instance();
    LocalAds::Creative ad;
    ad.headline = text->GetMsg("Mode" + n);
    ad.advertiser = text->GetMsg("Goal" + n);
    ad.body = text->GetMsg("Desc_" + building);
    ad.callToAction = text->GetMsg("AdPlay");
    ad.adBadge = text->GetMsg("AdLabel");
    ad.rewardEarned = text->GetMsg("AdRewarded");
    ad.image = engine::SpriteAtlas::LoadSprite("UI Textures/panorama" + n, "panorama");
    ad.icon = engine::SpriteAtlas::LoadSprite("UI Building_Icons", "BIcon_" + building);
    // The table needs a colour for each stage, as the index is not checked.
    ad.accent = kStageAccents[stage];
    return ad;
}

// A true value set through this property survives Init, which only adds the adTestMode setting to
// it.
void AdmobManager::Properties(engine::PropertyVisitor& v) { v("isTest", isTest); }
