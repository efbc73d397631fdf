// The one place the game shows advertising through: the banner and interstitials.
#pragma once

#include <memory>
#include <string>

#include "app/ManagerTemplate.h"
#include "engine/sdk/LocalAds.h"

// Screens only ever ask for an ad to be shown or hidden; which unit ids are used, whether a
// request carries test devices, when the next ad loads and what happens around a shown ad
// (the music, the pause popup) is decided here, once. The banner sits
// at the top of the screen and pushes the board's top bar down while it shows; an
// interstitial is preloaded, shown when asked for if it is ready, and replaced after every
// show.
class AdmobManager : public ManagerTemplate<AdmobManager> {
public:
    using LocalAds = engine::LocalAds;

    // How far the board's top bar moves down while the banner shows, in interface units:
    // (50 + 50) x 1.5 for the standard banner's 50 points, whatever its adaptive height.
    static constexpr float kTopBarBannerOffset = (LocalAds::kBanner.height + 50) * 1.5f;

    // Test mode: test unit ids, and test devices on every request. Set on a manager object
    // placed in the first scene, or by the settings' "adTestMode".
    bool isTest = false;
    std::string deviceID;
    // Despite its name, placed at the top of the screen.
    std::unique_ptr<LocalAds::BannerView> bottomBanner;
    std::unique_ptr<LocalAds::InterstitialAd> interstitialAd;
    bool isActiveBanner = false;
    bool isActiveInterstitialAd = false;
    LocalAds::AdSize adaptiveSize;

    // Production unit ids, from the settings.
    std::string bannerId, interstitialId, rewardInterstitialId, rewardId, nativeId, appOpenId;
    // The network's published test ids.
    std::string bannerIdTest = LocalAds::kTestBannerId;
    std::string interstitialIdTest = LocalAds::kTestInterstitialId;
    std::string rewardInterstitialIdTest = LocalAds::kTestRewardedInterstitialId;
    std::string rewardIdTest = LocalAds::kTestRewardedId;
    std::string nativeIdTest = LocalAds::kTestNativeId;
    std::string appOpenIdTest = LocalAds::kTestAppOpenId;

    void Init() override;

    void ShowBannerAD();
    void HideBannerAD();
    // Places the board's top bar below the banner while it shows.
    void TopUiRefresh();
    // Restarts the scene's music and shows the interstitial if one is ready; otherwise
    // starts loading the next one.
    void ShowIntersititialAD();
    bool IsSowIntersitialAD() const;

    void HandleOnAdLoaded();
    void HandleOnAdClosed();
    void HandleOnAdFailedToLoad(const std::string& message);

    void Properties(engine::PropertyVisitor& v) override;

private:
    void LoadBannerAD();
    void InitInterstitialAD();
    void LoadInterstitialAD();
    // A fresh request; in test mode it names the test devices.
    LocalAds::AdRequest Request() const;
    // The music of the active scene, from the start.
    static void PlaySceneMusic();
};
