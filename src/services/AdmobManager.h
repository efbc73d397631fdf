// The one place the game shows advertising through: banner, interstitials, rewarded videos,
// rewarded interstitials and the native ad.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ManagerTemplate.h"
#include "engine/sdk/LocalAds.h"

// Screens only ever ask for an ad to be shown or hidden; which unit ids are used, whether a
// request carries test devices, when the next ad loads and what happens around a shown ad
// (the music, the pause popup) is decided here, once. The banner sits at the top of the
// screen and pushes the board's top bar down while it shows; an interstitial is preloaded,
// shown when asked for if it is ready, and replaced after every show.
//
// Rewarded videos pay out through one call: store the payout in rewardCallback, then call
// ShowRewardAD(). The video's events only raise flags, and the payout runs from this
// manager's frame update once the video has been both rewarded and closed, so it always
// runs on the main thread, in a frame of its own, and once per reward.
class AdmobManager : public ManagerTemplate<AdmobManager> {
public:
    using LocalAds = engine::LocalAds;

    // How far the board's top bar moves down while the banner shows, in interface units:
    // (50 + 50) x 1.5 for the standard banner's 50 points, whatever its adaptive height.
    static constexpr float kTopBarBannerOffset = (LocalAds::kBanner.height + 50) * 1.5f;

    // Test mode: test unit ids, and test devices on every request but the rewarded video's.
    // Set on a manager object placed in the first scene, or by the settings' "adTestMode".
    bool isTest = false;
    std::string deviceID;
    // Despite its name, placed at the top of the screen.
    std::unique_ptr<LocalAds::BannerView> bottomBanner;
    std::unique_ptr<LocalAds::InterstitialAd> interstitialAd;
    std::shared_ptr<LocalAds::RewardedInterstitialAd> rewardedInterstitialAd;
    LocalAds::RewardBasedVideoAd* rewardBasedViedoAd = nullptr;
    bool isActiveBanner = false;
    bool isLoadedNativeAd = false;
    std::shared_ptr<LocalAds::NativeAd> nativeAd;
    bool isActiveInterstitialAd = false;

    // Production unit ids, from the settings.
    std::string bannerId, interstitialId, rewardInterstitialId, rewardId, nativeId, appOpenId;
    // The network's published test ids.
    std::string bannerIdTest = LocalAds::kTestBannerId;
    std::string interstitialIdTest = LocalAds::kTestInterstitialId;
    std::string rewardInterstitialIdTest = LocalAds::kTestRewardedInterstitialId;
    std::string rewardIdTest = LocalAds::kTestRewardedId;
    std::string nativeIdTest = LocalAds::kTestNativeId;
    std::string appOpenIdTest = LocalAds::kTestAppOpenId;

    bool isRewarded = false;
    bool isAdClosed = false;
    // The payout of the rewarded video asked for; written by the asker, never cleared here.
    std::function<void()> rewardCallback;
    // A delivery popup is open: set and cleared by the delivery popups.
    bool isDeleveryEnabled = false;
    LocalAds::AdSize adaptiveSize;

    void Init() override;
    void Update() override;

    void ShowBannerAD();
    void HideBannerAD();
    // Places the board's top bar below the banner while it shows.
    void TopUiRefresh();
    // Restarts the scene's music and shows the interstitial if one is ready; otherwise
    // starts loading the next one.
    void ShowIntersititialAD();
    bool IsSowIntersitialAD() const;

    void LoadRewardAD();
    // Shows the loaded rewarded video, or starts loading one and shows nothing.
    void ShowRewardAD();
    void LoadRewardedIntersititialAd();
    void ShowRewardedInterstitialAd();
    // Asks for a native ad unless one is waiting for the warning popup.
    void LoadNativeAd();

    void HandleOnAdLoaded();
    void HandleOnAdClosed();
    void HandleOnAdFailedToLoad(const std::string& message);
    void OnAdRewarded();
    void OnCloseRewardAD();
    void OnAdFailToLoad(const std::string& message);
    void adLoadCallback(std::shared_ptr<LocalAds::RewardedInterstitialAd> ad,
                        const std::optional<std::string>& error);
    void userEarnedRewardCallback();
    void HandleUnifiedNativeAdLoaded(std::shared_ptr<LocalAds::NativeAd> ad);
    void HandleNativeAdFailedToLoad(const std::string& message);

    void Properties(engine::PropertyVisitor& v) override;

    // The house ad the network serves n-th: one of the other city themes.
    static LocalAds::Creative HouseAd(int serial);

private:
    void LoadBannerAD();
    void InitInterstitialAD();
    void LoadInterstitialAD();
    void InitRewardAD();
    // A fresh request; in test mode it names the test devices.
    LocalAds::AdRequest Request() const;
    // The music of the active scene, from the start.
    static void PlaySceneMusic();

    std::unique_ptr<LocalAds::AdLoader> nativeLoader_;
};
