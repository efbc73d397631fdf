// The ad network the game talks to: banners and full-screen interstitials, served locally.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The game is written against a mobile ads SDK's shape: ad objects per unit id that load
// asynchronously, report through events, and cover the screen while shown. This network
// answers those calls on the device itself, with no servers: a load completes a few frames
// later (or fails: no fill, no unit id), a shown banner is a strip across the top of the
// screen, and a shown interstitial is a full-screen panel with a close button, so a player
// (or a test through the driver's `ad:close`) closes it exactly as a real one; the back key
// closes it too. Test unit ids always fill; other ids fill unless a test turns fill off.
// Events run on the main thread, in the frame loop.
class LocalAds {
    // The network's state, advanced once per frame (LocalAds.cpp).
    class Network;

public:
    // The unit ids the network publishes for testing.
    static constexpr const char* kTestBannerId = "local-test/banner";
    static constexpr const char* kTestInterstitialId = "local-test/interstitial";
    static constexpr const char* kTestRewardedId = "local-test/rewarded";
    static constexpr const char* kTestRewardedInterstitialId = "local-test/rewarded-interstitial";
    static constexpr const char* kTestNativeId = "local-test/native";
    static constexpr const char* kTestAppOpenId = "local-test/app-open";

    // Sizes in density-independent points; the interface's 1080-unit width is 360 points.
    struct AdSize {
        int width = 0;
        int height = 0;
        bool operator==(const AdSize&) const = default;
    };
    static constexpr AdSize kBanner{320, 50};
    static constexpr int kScreenWidthPoints = 360;
    // The banner size for a width: the standard height grown a little on wider screens.
    static AdSize AnchoredAdaptiveBannerSize(int widthPoints);

    enum class AdPosition { Top, Bottom };

    // A request: test devices are named so a real network would serve them test ads.
    struct AdRequest {
        std::vector<std::string> testDevices;
    };

    // What covers the screen, for the driver's `state`.
    struct ShownAd {
        std::string format;
        bool closable = false;
    };

    // Starts the network; onComplete gets the status text in a later frame.
    static void Initialize(std::function<void(const std::string& status)> onComplete);
    static bool IsInitialized();

    // For tests: whether non-test units fill, and how many frames a load takes (at least 1).
    static void SetFill(bool fill);
    static void SetLoadFrames(int frames);

    // The full-screen ad on screen, if any, and the button that closes it.
    static std::optional<ShownAd> Shown();
    static GameObject* CloseButton();
    // What the close button does: closes the ad on screen (false when there is none).
    static bool CloseShown();

    // A banner view: made hidden, shown and hidden at will; it draws once loaded.
    class BannerView {
    public:
        BannerView(std::string unitId, AdSize size, AdPosition position);
        ~BannerView();
        BannerView(const BannerView&) = delete;
        BannerView& operator=(const BannerView&) = delete;

        std::function<void()> OnBannerAdLoaded;
        std::function<void(const std::string& message)> OnBannerAdLoadFailed;

        void LoadAd(const AdRequest& request);
        void Show();
        void Hide();
        void Destroy();
        bool IsVisible() const { return visible_; }
        bool IsLoaded() const { return loaded_; }
        AdSize size() const { return size_; }
        const std::string& unitId() const { return unitId_; }
        const AdRequest& lastRequest() const { return request_; }

    private:
        friend class LocalAds::Network;

        std::string unitId_;
        AdSize size_;
        AdPosition position_;
        AdRequest request_;
        bool visible_ = false;
        bool loaded_ = false;
        bool destroyed_ = false;
    };

    // An interstitial: loaded once, shown once, then spent.
    class InterstitialAd {
    public:
        explicit InterstitialAd(std::string unitId);
        ~InterstitialAd();
        InterstitialAd(const InterstitialAd&) = delete;
        InterstitialAd& operator=(const InterstitialAd&) = delete;

        std::function<void()> OnAdLoaded;
        std::function<void(const std::string& message)> OnAdFailedToLoad;
        std::function<void()> OnAdOpening;
        std::function<void()> OnAdClosed;

        void LoadAd(const AdRequest& request);
        bool IsLoaded() const { return loaded_ && !destroyed_; }
        void Show();
        // Spent for good: not loaded, and a load or show does nothing.
        void Destroy();
        const std::string& unitId() const { return unitId_; }
        const AdRequest& lastRequest() const { return request_; }

    private:
        friend class LocalAds::Network;
        std::string unitId_;
        AdRequest request_;
        bool loaded_ = false;
        bool destroyed_ = false;
    };

private:
    static Network& N();
    static bool Fills(const std::string& unitId);
};

}  // namespace engine
