#include "services/AdmobManager.h"

#include <algorithm>
#include <cctype>

#include "app/GameBoot.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "sound/SoundManager.h"

TILERISE_COMPONENT(AdmobManager);

namespace {

// `state` shows the full-screen ad that covers the game, and `ad:close` is its close button.
[[maybe_unused]] const bool kDriverBound = [] {
    engine::Driver::AddStateField("ad", []() -> std::optional<nlohmann::json> {
        const std::optional<engine::LocalAds::ShownAd> shown = engine::LocalAds::Shown();
        if (!shown) return nlohmann::json(nullptr);
        return nlohmann::json{{"format", shown->format}, {"closable", shown->closable}};
    });
    engine::Driver::AddPathResolver("ad", [](std::string_view key) -> engine::GameObject* {
        return key == "close" ? engine::LocalAds::CloseButton() : nullptr;
    });
    return true;
}();

bool InGameScene() { return engine::SceneManager::GetActiveScene()->name() == "game"; }

}  // namespace

void AdmobManager::Init() {
    if (bInit) return;
    deviceID = engine::Device::deviceUniqueIdentifier();
    std::transform(deviceID.begin(), deviceID.end(), deviceID.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });

    const engine::Settings& settings = GameSettings();
    isTest = isTest || settings.GetBool("adTestMode");
    bannerId = settings.GetString("adBannerId");
    interstitialId = settings.GetString("adInterstitialId");
    rewardInterstitialId = settings.GetString("adRewardedInterstitialId");
    rewardId = settings.GetString("adRewardedId");
    nativeId = settings.GetString("adNativeId");
    appOpenId = settings.GetString("adAppOpenId");

    LocalAds::Initialize(
        [](const std::string& status) { engine::Debug::Log("initStatus: " + status); });
    LoadBannerAD();
    InitInterstitialAD();
    LoadInterstitialAD();
    ManagerBase::Init();
}

engine::LocalAds::AdRequest AdmobManager::Request() const {
    LocalAds::AdRequest request;
    if (isTest) request.testDevices = {"SIMULATOR", deviceID};
    return request;
}

// Banner.

void AdmobManager::LoadBannerAD() {
    adaptiveSize = LocalAds::AnchoredAdaptiveBannerSize(LocalAds::kScreenWidthPoints);
    bottomBanner = std::make_unique<LocalAds::BannerView>(isTest ? bannerIdTest : bannerId,
                                                          adaptiveSize, LocalAds::AdPosition::Top);
    bottomBanner->LoadAd(Request());
    bottomBanner->Hide();
}

void AdmobManager::ShowBannerAD() {
    if (!isActiveBanner) {
        isActiveBanner = true;
        if (bottomBanner) bottomBanner->Show();
    }
    TopUiRefresh();
}

void AdmobManager::HideBannerAD() {
    isActiveBanner = false;
    if (bottomBanner) bottomBanner->Hide();
    TopUiRefresh();
}

void AdmobManager::TopUiRefresh() {
    engine::GameObject* top = engine::GameObject::Find("Canvas/SafeArea/Top");
    if (!top || !InGameScene()) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(top->transform()))
        rect->anchoredPosition = {0, isActiveBanner ? -kTopBarBannerOffset : 0.0f};
}

// Interstitial.

void AdmobManager::InitInterstitialAD() {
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
    SoundManager::Instance()->StopMusic();
    PlaySceneMusic();
    if (!IsSowIntersitialAD() || isActiveInterstitialAd) {
        if (interstitialAd) interstitialAd->Destroy();
        InitInterstitialAD();
        LoadInterstitialAD();
        return;
    }
    isActiveInterstitialAd = true;
    SoundManager::Instance()->StopMusic();
    interstitialAd->Show();
}

void AdmobManager::HandleOnAdLoaded() {}

void AdmobManager::HandleOnAdClosed() {
    PlaySceneMusic();
    UIManager* ui = UIManager::Instance();
    if (ui->CheckCurrentPopUpFocus(UIManager::Pause)) ui->ClosePopupUI();
    interstitialAd->Destroy();
    isActiveInterstitialAd = false;
    if (!interstitialAd->IsLoaded()) {
        InitInterstitialAD();
        LoadInterstitialAD();
    }
}

void AdmobManager::HandleOnAdFailedToLoad(const std::string& message) {
    engine::Debug::Log("HandleOnAdFailedToLoad = " + message);
}

void AdmobManager::Properties(engine::PropertyVisitor& v) { v("isTest", isTest); }
