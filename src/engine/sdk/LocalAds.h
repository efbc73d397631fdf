// The ad network the game talks to: banners, interstitials, rewarded videos, rewarded
// interstitials and native ads, served locally from the game's own house ads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Sprite;
class Texture;

// The game is written against a mobile ads SDK's shape: ad objects per unit id that load
// asynchronously, report through events, and cover the screen while shown. This network
// answers those calls on the device itself, with no servers. Its inventory is the game's
// house ads (a creative source the game hands over: the other city themes, their pictures
// and names), drawn in the interface's own skin. A load completes after the configured
// latency, in a later frame, or fails (no unit id, the configured error, the fill rate); a
// shown banner is a strip across the top of the screen; a shown interstitial or rewarded ad
// is a full-screen screen with a close button, so a player (or a test through the driver's
// `ad:close`) closes it exactly as a real one, and the back key closes it too. A rewarded
// screen counts down its video and raises the reward at its end; closed before that, it
// rewards nothing. Interstitials are capped: within the cap after one was shown, a load is
// answered only once the cap has run out. Events run on the main thread, in the frame loop.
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

    // How the network serves, from the game's settings.
    struct Config {
        int fillPercent = 100;             // the share of loads that fill, spread evenly over them
        int loadMilliseconds = 0;          // how long a load takes (at least one frame)
        std::string loadError;             // when set, every load fails with this message
        int interstitialCapSeconds = 180;  // at most one interstitial shown in this much play
        int rewardedSeconds = 15;          // the length of a rewarded video
    };
    static void Configure(const Config& config);
    static const Config& config();

    // One house ad. The network draws banners and full-screen ads from it and hands its
    // parts to native ads.
    struct Creative {
        std::string headline, body, callToAction, advertiser;
        std::shared_ptr<Sprite> image;  // the main picture, wide
        std::shared_ptr<Sprite> icon;
        Color accent{0.16f, 0.45f, 0.78f, 1};
        // The network's own words, in the player's language: the "Ad" badge and the line a
        // rewarded screen shows once its reward is earned.
        std::string adBadge = "Ad";
        std::string rewardEarned = "Reward earned";
    };
    // The n-th ad served asks for creative n; without a source the network shows a plain one.
    static void SetCreativeSource(std::function<Creative(int serial)> source);

    struct Reward {
        std::string type = "reward";
        double amount = 1;
    };

    // What covers the screen, for the driver's `state`: "interstitial", "rewarded" or
    // "rewardedInterstitial".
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
    // Seconds left of the rewarded video on screen; 0 once rewarded or with none on screen.
    static double RewardSecondsLeft();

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
        int creative_ = -1;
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
        // Shows nothing unless loaded and no other full-screen ad is on screen.
        void Show();
        // Spent for good: not loaded, and a load or show does nothing.
        void Destroy();
        const std::string& unitId() const { return unitId_; }
        const AdRequest& lastRequest() const { return request_; }

    private:
        friend class LocalAds::Network;
        std::string unitId_;
        AdRequest request_;
        int creative_ = -1;
        bool loaded_ = false;
        bool destroyed_ = false;
    };

    // The one rewarded video object of the app: load, show, and its events.
    class RewardBasedVideoAd {
    public:
        static RewardBasedVideoAd& Instance();

        std::function<void()> OnAdLoaded;
        std::function<void(const std::string& message)> OnAdFailedToLoad;
        std::function<void()> OnAdOpening;
        std::function<void(const Reward& reward)> OnAdRewarded;
        std::function<void()> OnAdClosed;

        void LoadAd(const AdRequest& request, const std::string& unitId);
        bool IsLoaded() const { return loaded_; }
        // Shows nothing unless loaded and no other full-screen ad is on screen.
        void Show();
        const std::string& unitId() const { return unitId_; }
        const AdRequest& lastRequest() const { return request_; }

    private:
        friend class LocalAds::Network;
        RewardBasedVideoAd() = default;
        std::string unitId_;
        AdRequest request_;
        int creative_ = -1;
        bool loaded_ = false;
    };

    // A rewarded interstitial: handed to the load callback once it has filled, shown at will.
    class RewardedInterstitialAd {
    public:
        using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad,
                                                const std::optional<std::string>& error)>;
        static void LoadAd(const std::string& unitId, const AdRequest& request,
                           LoadCallback callback);
        ~RewardedInterstitialAd();

        std::function<void()> OnAdDidDismissFullScreenContent;
        // Shows nothing when another full-screen ad is on screen.
        void Show(std::function<void(const Reward& reward)> userEarnedReward);
        const std::string& unitId() const { return unitId_; }

    private:
        friend class LocalAds::Network;
        RewardedInterstitialAd(std::string unitId, int creative);
        std::string unitId_;
        int creative_ = -1;
    };

    // A native ad: its parts for the game to lay out, and the objects that show each part,
    // registered so that a tap on one (through its enabled box collider) counts as a click.
    class NativeAd {
    public:
        NativeAd(Creative creative, std::vector<std::shared_ptr<Texture>> images,
                 std::shared_ptr<Texture> icon, std::shared_ptr<Texture> adChoicesLogo);
        ~NativeAd();
        NativeAd(const NativeAd&) = delete;
        NativeAd& operator=(const NativeAd&) = delete;

        const std::string& GetHeadlineText() const { return creative_.headline; }
        const std::string& GetBodyText() const { return creative_.body; }
        const std::string& GetCallToActionText() const { return creative_.callToAction; }
        const std::string& GetAdvertiserText() const { return creative_.advertiser; }
        const std::vector<std::shared_ptr<Texture>>& GetImageTextures() const { return images_; }
        const std::shared_ptr<Texture>& GetIconTexture() const { return icon_; }
        const std::shared_ptr<Texture>& GetAdChoicesLogoTexture() const { return logo_; }

        bool RegisterImageGameObjects(const std::vector<GameObject*>& objects);
        bool RegisterIconImageGameObject(GameObject* object);
        bool RegisterAdChoicesLogoGameObject(GameObject* object);
        bool RegisterHeadlineTextGameObject(GameObject* object);
        bool RegisterBodyTextGameObject(GameObject* object);
        bool RegisterCallToActionGameObject(GameObject* object);

        // Taps on the registered parts so far.
        int clicks() const { return clicks_; }

    private:
        friend class LocalAds::Network;
        struct View {
            std::string part;
            Ref<GameObject> object;
        };
        bool Register(const std::string& part, GameObject* object);

        Creative creative_;
        std::vector<std::shared_ptr<Texture>> images_;
        std::shared_ptr<Texture> icon_, logo_;
        std::vector<View> views_;
        int clicks_ = 0;
    };

    // Loads native ads for a unit id.
    class AdLoader {
    public:
        explicit AdLoader(std::string unitId);
        ~AdLoader();
        AdLoader(const AdLoader&) = delete;
        AdLoader& operator=(const AdLoader&) = delete;

        std::function<void(std::shared_ptr<NativeAd> ad)> OnUnifiedNativeAdLoaded;
        std::function<void(const std::string& message)> OnAdFailedToLoad;

        void LoadAd(const AdRequest& request);
        const std::string& unitId() const { return unitId_; }
        const AdRequest& lastRequest() const { return request_; }

    private:
        friend class LocalAds::Network;
        std::string unitId_;
        AdRequest request_;
    };

private:
    static Network& N();
};

}  // namespace engine
