/*
 * Stands in for an ad network inside the app: loads are answered after a delay with house ads,
 * drawn as a banner strip or a full-screen card. The ad objects share one Network, reached through
 * N(). LoadAd queues a PendingLoad, and the Network's Update later refuses or fills it and calls
 * the handlers. Show on a full-screen ad fills in a Screen, from which OpenScreen builds the
 * widgets; one such ad is up at a time, held in shown, until CloseShown ends it. Handlers may
 * destroy ads, so an object is looked up in live before its load is delivered.
 */
#include "engine/sdk/LocalAds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Texture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/BoxCollider.h"
#include "engine/sdk/SdkWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenPoint.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Unit ids that begin with this fill even after SetFill(false); the load error and the fill rate
// in Config still apply to them.
constexpr const char* kTestPrefix = "local-test/";
// Interface units per point: the 1080-unit reference width is 360 points.
constexpr float kUnitsPerPoint = 1080.0f / LocalAds::kScreenWidthPoints;
// Above every canvas of the game, the full-screen ad above the banner.
constexpr int kBannerSortingOrder = 29000;
constexpr int kScreenSortingOrder = 30000;

constexpr Color kInk{0.16f, 0.18f, 0.24f, 1};
constexpr Color kPaper{1.0f, 0.97f, 0.9f, 1};
constexpr Color kNight{0.07f, 0.08f, 0.14f, 1};

enum class Kind { Banner, Interstitial, Rewarded, RewardedInterstitial, Native };

// One load waiting its turn. Deliver casts ad back to a concrete class by kind alone, so the two
// must be queued as a matching pair: Banner with a BannerView, Native with an AdLoader.
struct PendingLoad {
    const void* ad;  // the object that asked; a load with no object (a rewarded interstitial) is
                     // keyed by itself
    Kind kind;
    std::string unitId;
    int64_t readyFrame;  // delivered in this frame, never in the one that asked
    LocalAds::RewardedInterstitialAd::LoadCallback callback;
    uint64_t serial;
};

using sdk::kSkin;
using sdk::Label;
using sdk::OverlayRoot;
using sdk::Placed;
using sdk::Skin;
using sdk::Stretched;
using sdk::Widget;

Image* Picture(GameObject* g, const std::shared_ptr<Sprite>& sprite) {
    Image* image = g->AddComponent<Image>();
    image->set_sprite(sprite);
    image->preserveAspect = true;
    return image;
}

// The small "Ad" badge every ad carries.
void Badge(GameObject* parent, const std::string& text, Vector2 anchor, Vector2 position) {
    // The one anchor serves as both anchor corners and as the pivot, so {0, 1} puts the badge's
    // own top left corner on the parent's, and position moves it from there.
    GameObject* badge = Widget("AdBadge", parent, anchor, anchor, anchor, position, {96, 52});
    Skin(badge, "btn_yellow", Color::white(), true);
    Label(Stretched("Text", badge, {12, 6}), text, 30, kInk, TextAnchor::MiddleCenter, true);
}

// The call-to-action button, in the skin's green.
void ActionButton(GameObject* parent, const std::string& text, Vector2 position, Vector2 size,
                  int fontSize) {
    GameObject* button = Placed("CallToAction", parent, position, size);
    Skin(button, "btn_green", Color::white(), true);
    Label(Stretched("Text", button, {24, 12}), text, fontSize, Color::white(),
          TextAnchor::MiddleCenter, true);
}

// The texture of a sprite's own pixels: the whole texture when the sprite covers it, else a
// copy of its rectangle.
std::shared_ptr<Texture> TextureOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || !sprite->sharedTexture()) return nullptr;
    const std::shared_ptr<Texture>& source = sprite->sharedTexture();
    // Read through a const view: a file's picture stays the file's, free to be let go again.
    const Texture& from = *source;
    const Rect r = sprite->rect();
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    if (x0 == 0 && y0 == 0 && w == source->width() && h == source->height()) return source;
    // A copy needs four-byte pixels in memory and a rectangle wholly inside the texture; anything
    // else gives null, which Deliver takes as no picture.
    if (source->format() != Texture::Format::RGBA8 || w <= 0 || h <= 0 || x0 < 0 || y0 < 0 ||
        x0 + w > source->width() || y0 + h > source->height() ||
        from.pixels().size() < static_cast<size_t>(source->width()) * source->height() * 4)
        return nullptr;
    auto copy = std::make_shared<Texture>(sprite->name(), w, h);
    copy->pixels().resize(static_cast<size_t>(w) * h * 4);
    // Copied row by row, as the source's rows may be longer. For a 32 by 32 sprite at (64, 16) in
    // a texture 256 wide, the first row starts at byte (16 * 256 + 64) * 4 = 16640 and the next
    // 1024 bytes later, while the copy moves on by 128.
    for (int y = 0; y < h; ++y)
        std::memcpy(copy->pixels().data() + static_cast<size_t>(y) * w * 4,
                    from.pixels().data() + (static_cast<size_t>(y0 + y) * source->width() + x0) * 4,
                    static_cast<size_t>(w) * 4);
    return copy;
}

// The network's AdChoices mark: a blue disc with a white "i".
std::shared_ptr<Texture> AdChoicesLogo() {
    static const std::shared_ptr<Texture> logo = [] {
        constexpr int n = 48;
        auto t = std::make_shared<Texture>("AdChoices", n, n);
        t->pixels().assign(static_cast<size_t>(n) * n * 4, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distances are taken from pixel centres, which keeps the disc symmetric: x = 0
                // gives dx = -23.5 and x = 47 gives 23.5. Pixels more than 23 from the middle keep
                // the zero alpha they were filled with.
                const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d > n / 2.0f - 1) continue;
                const bool dot = std::hypot(dx, dy + 11) < 4;
                const bool stem = std::abs(dx) < 3.5f && dy > -4 && dy < 14;
                uint8_t* p = t->pixels().data() + (static_cast<size_t>(y) * n + x) * 4;
                const bool white = dot || stem;
                p[0] = white ? 255 : 40;
                p[1] = white ? 255 : 150;
                p[2] = white ? 255 : 220;
                p[3] = 255;
            }
        return t;
    }();
    return logo;
}

const char* FormatName(Kind kind) {
    switch (kind) {
        case Kind::Banner:
            return "banner";
        case Kind::Interstitial:
            return "interstitial";
        case Kind::Rewarded:
            return "rewarded";
        case Kind::RewardedInterstitial:
            return "rewardedInterstitial";
        case Kind::Native:
            return "native";
    }
    return "";
}

}  // namespace

// The state behind the static calls and the ad objects. Nothing in it is locked, so loads, shows
// and destructors of ads belong on the thread that runs Update.
class LocalAds::Network final : public FrameSystem {
public:
    struct Screen {
        std::string format;
        const void* ad = nullptr;
        bool rewardable = false;
        bool rewarded = false;
        double started = 0;
        double length = 0;
        std::function<void(const Reward&)> onReward;
        std::function<void()> onClosed;
    };

    bool initialized = false;
    bool initPending = false;
    std::function<void(const std::string&)> initDone;
    bool fill = true;
    int loadFrames = 1;
    Config config;
    std::function<Creative(int)> creativeSource;
    int nextCreative = 0;
    uint64_t loadsAnswered = 0;  // for the fill rate
    uint64_t nextSerial = 1;
    // Time::unscaledTime at the latest interstitial's Show; negative while there has been none,
    // which Capped reads as no cap.
    double lastInterstitialShown = -1;
    std::vector<PendingLoad> loads;
    // Objects that can still be told about a load. They enter when made and leave through Forget
    // in their destructors, so a pointer found here still points at an object.
    std::set<const void*> live;
    std::vector<LocalAds::BannerView*> banners;
    std::vector<LocalAds::NativeAd*> natives;
    std::optional<Screen> shown;
    Ref<GameObject> screen;
    Ref<GameObject> closeButton;
    Ref<GameObject> timer;
    Ref<Text> countdown;
    Ref<Image> progress;
    Ref<GameObject> earned;
    Ref<GameObject> bannerStrip;
    int bannerCreative = -2;

    void Update() override;
    // Puts settings and session state back to their defaults. The lists live, banners and natives
    // stay, because the objects in them may still exist and unregister later. An ad on the screen
    // ends without its onClosed being called, and its widgets are only let go of here, where
    // CloseScreen destroys them.
    void Reset() override {
        initialized = initPending = false;
        initDone = nullptr;
        fill = true;
        loadFrames = 1;
        config = Config{};
        creativeSource = nullptr;
        nextCreative = 0;
        loadsAnswered = 0;
        lastInterstitialShown = -1;
        loads.clear();
        shown.reset();
        Input::EndOverlay(this);
        screen.Reset();
        closeButton.Reset();
        timer.Reset();
        countdown.Reset();
        progress.Reset();
        earned.Reset();
        bannerStrip.Reset();
        bannerCreative = -2;
        RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
        video = RewardBasedVideoAd();
    }

    // Drops the load ad is waiting for, if any.
    void Cancel(const void* ad) {
        std::erase_if(loads, [ad](const PendingLoad& l) { return l.ad == ad; });
    }
    // Used by destructors. Cancelling alone is not enough: a load that Update has already moved
    // out of the queue is past Cancel, and leaving live is what stops its delivery.
    void Forget(const void* ad) {
        live.erase(ad);
        Cancel(ad);
    }
    void Queue(const void* ad, Kind kind, std::string unitId,
               RewardedInterstitialAd::LoadCallback callback = nullptr) {
        // One waiting load per object: a newer request replaces the older one. Loads without an
        // object are not replaced, so several rewarded interstitials can wait side by side.
        if (ad) Cancel(ad);
        // Milliseconds become frames at 60 a second, rounded up: 250 ms gives 15 frames, and 10 ms
        // gives 0.6 and so 1. The longer of this and loadFrames decides.
        const int latency = static_cast<int>(std::ceil(config.loadMilliseconds * 60 / 1000.0));
        const int64_t frames = std::max({1, loadFrames, latency});
        loads.push_back({ad, kind, std::move(unitId), Time::frameCount + frames,
                         std::move(callback), nextSerial++});
    }
    // Why a load does not fill, or nothing when it does.
    std::optional<std::string> Refusal(const std::string& unitId) {
        // The order matters: a load refused by one of these first three checks is not counted, so
        // an empty id or a forced error does not shift the pattern of the fill rate.
        if (unitId.empty()) return "Missing ad unit id";
        if (!config.loadError.empty()) return config.loadError;
        if (unitId.rfind(kTestPrefix, 0) != 0 && !fill) return "No fill";
        // The fill rate spread evenly: the n-th answer fills when it crosses a whole step.
        const int percent = std::clamp(config.fillPercent, 0, 100);
        ++loadsAnswered;
        // Whole-number division makes the steps. At 70 percent the products run 70, 140, 210, 280:
        // the first answer stays at 0 and is refused, the second reaches 1 and the third 2, and
        // the fourth stays at 2 and is refused. Ten answers give seven fills; at 100 percent each
        // one fills, at 0 none.
        if (loadsAnswered * percent / 100 == (loadsAnswered - 1) * percent / 100) return "No fill";
        return std::nullopt;
    }
    // True for interstitialCapSeconds after the last interstitial was shown; a cap of 0 or less
    // turns it off. With a cap of 30 and a show at 100 seconds it holds until 130.
    bool Capped() const {
        return lastInterstitialShown >= 0 && config.interstitialCapSeconds > 0 &&
               Time::unscaledTime - lastInterstitialShown < config.interstitialCapSeconds;
    }
    void Deliver(PendingLoad& load);
    int TakeCreative() { return nextCreative++; }
    Creative CreativeFor(int serial) const;

    void RefreshBanner();
    void OpenScreen(Screen screenState, int creative);
    // Takes down the widgets and ends the input overlay, but leaves shown alone and calls no
    // handler; whoever ends an ad resets shown as well. OpenScreen also calls it when nothing is
    // open.
    void CloseScreen() {
        if (GameObject* g = screen.Get()) Destroy(g);
        screen.Reset();
        closeButton.Reset();
        timer.Reset();
        countdown.Reset();
        progress.Reset();
        earned.Reset();
        Input::EndOverlay(this);
    }
    void StepScreen();
    void WatchNativeTaps();
};

// Never destroyed: ads held by objects that outlive main's shutdown may still unregister.
LocalAds::Network& LocalAds::N() {
    static Network* network = [] {
        auto* n = new Network;
        World::AddSystem(n);
        return n;
    }();
    return *network;
}

LocalAds::Creative LocalAds::Network::CreativeFor(int serial) const {
    // A source gets the number and decides the whole creative. It can be asked again for the same
    // number, as when the banner strip is rebuilt, so it should answer alike each time.
    if (creativeSource) return creativeSource(serial);
    Creative plain;
    plain.headline = "Tile Rise";
    plain.callToAction = "Play";
    plain.icon = SpriteAtlas::LoadSprite(kSkin, "icon_star");
    plain.image = SpriteAtlas::LoadSprite(kSkin, "glow_rays");
    return plain;
}

// The order of the steps counts: the back key is handled before the clock, so a rewarded ad closed
// in the very frame its time runs out gives no reward.
void LocalAds::Network::Update() {
    // The back key closes a full-screen ad, as on a phone.
    if (shown && Input::GetOverlayKeyDown(Key::Escape)) CloseShown();
    if (initPending) {
        initPending = false;
        initialized = true;
        if (auto done = std::exchange(initDone, nullptr)) done("Ready");
    }
    StepScreen();
    WatchNativeTaps();
    // Due loads are moved to a list of their own before any is delivered, since a handler that
    // loads again changes loads and would invalidate an iterator into it.
    std::vector<PendingLoad> due;
    // An interstitial load whose frame has come stays queued while the cap holds, and goes out in
    // the first update after it.
    const bool capped = Capped();
    for (auto it = loads.begin(); it != loads.end();) {
        if (it->readyFrame <= Time::frameCount && !(capped && it->kind == Kind::Interstitial)) {
            due.push_back(std::move(*it));
            it = loads.erase(it);
        } else {
            ++it;
        }
    }
    // Handlers may load again, or destroy ads: each ad is checked as its turn comes.
    for (PendingLoad& load : due)
        if (!load.ad || live.count(load.ad)) Deliver(load);
}

// Settles one load: a refusal goes to the failure handler, a fill takes the next creative number.
// The loaded state is set before the handler runs, so the handler may call Show at once. Handlers
// kept in an ad are copied before the call and the ad is not touched afterwards, because the
// handler may destroy it.
void LocalAds::Network::Deliver(PendingLoad& load) {
    const std::optional<std::string> refusal = Refusal(load.unitId);
    if (refusal)
        LogWarning("ads: {} load for \"{}\" failed: {}", FormatName(load.kind), load.unitId,
                   *refusal);
    switch (load.kind) {
        case Kind::Banner: {
            auto* view = static_cast<BannerView*>(const_cast<void*>(load.ad));
            if (refusal) {
                if (auto failed = view->OnBannerAdLoadFailed) failed(*refusal);
                return;
            }
            view->loaded_ = true;
            view->creative_ = TakeCreative();
            RefreshBanner();
            if (auto loaded = view->OnBannerAdLoaded) loaded();
            return;
        }
        case Kind::Interstitial: {
            auto* ad = static_cast<InterstitialAd*>(const_cast<void*>(load.ad));
            if (refusal) {
                if (auto failed = ad->OnAdFailedToLoad) failed(*refusal);
                return;
            }
            ad->loaded_ = true;
            ad->creative_ = TakeCreative();
            if (auto loaded = ad->OnAdLoaded) loaded();
            return;
        }
        case Kind::Rewarded: {
            RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
            if (refusal) {
                if (auto failed = video.OnAdFailedToLoad) failed(*refusal);
                return;
            }
            video.loaded_ = true;
            video.creative_ = TakeCreative();
            if (auto loaded = video.OnAdLoaded) loaded();
            return;
        }
        case Kind::RewardedInterstitial: {
            if (!load.callback) return;
            if (refusal) {
                load.callback(nullptr, *refusal);
                return;
            }
            // This pointer is the ad's only owner until the callback keeps it; an ad that nobody
            // keeps is destroyed again and never shown.
            std::shared_ptr<RewardedInterstitialAd> ad(
                new RewardedInterstitialAd(load.unitId, TakeCreative()));
            load.callback(std::move(ad), std::nullopt);
            return;
        }
        case Kind::Native: {
            auto* loader = static_cast<AdLoader*>(const_cast<void*>(load.ad));
            if (refusal) {
                if (auto failed = loader->OnAdFailedToLoad) failed(*refusal);
                return;
            }
            Creative creative = CreativeFor(TakeCreative());
            std::vector<std::shared_ptr<Texture>> images;
            // The textures are taken out before the creative is moved into the ad. An image
            // without a texture leaves the list empty, while a missing icon is passed on as null.
            if (auto image = TextureOf(creative.image)) images.push_back(std::move(image));
            auto icon = TextureOf(creative.icon);
            auto ad = std::make_shared<NativeAd>(std::move(creative), std::move(images),
                                                 std::move(icon), AdChoicesLogo());
            if (auto loaded = loader->OnUnifiedNativeAdLoaded) loaded(std::move(ad));
            return;
        }
    }
}

// The strip across the top: the house ad's icon, name and line, and its button.
void LocalAds::Network::RefreshBanner() {
    const LocalAds::BannerView* on = nullptr;
    // There is no break, so the last match wins: of several visible, loaded banners the one
    // constructed latest is shown.
    for (const LocalAds::BannerView* b : banners)
        if (b->visible_ && b->loaded_ && !b->destroyed_) on = b;
    GameObject* strip = bannerStrip.Get();
    if (!on) {
        if (strip) strip->SetActive(false);
        return;
    }
    // Widgets are kept while the creative number stays the same. Hiding a banner only switches the
    // strip off, so showing it again needs no rebuild.
    if (strip && bannerCreative != on->creative_) {
        Destroy(strip);
        strip = nullptr;
    }
    if (!strip) {
        strip = OverlayRoot("LocalAdBanner", kBannerSortingOrder);
        bannerStrip = strip;
        bannerCreative = on->creative_;
        const Creative creative = CreativeFor(on->creative_);
        GameObject* bar = Widget("Strip", strip, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        bar->AddComponent<Image>()->color = kPaper;
        GameObject* edge = Widget("Edge", bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 6});
        edge->AddComponent<Image>()->color = creative.accent;
        GameObject* icon =
            Widget("Icon", bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {120, 120});
        Skin(icon, "frame_slot", Color::white(), true);
        if (creative.icon) Picture(Stretched("Picture", icon, {16, 16}), creative.icon);
        // Anchored across the bar, so the width is the bar's less 520: on 1080 units the text runs
        // from 170 to 730, clear of the button, which begins at 1080 - 24 - 300 = 756.
        Label(Widget("Headline", bar, {0, 0.5f}, {1, 0.5f}, {0, 0}, {170, 0}, {-520, 64}),
              creative.headline, 44, kInk, TextAnchor::LowerLeft, true);
        Label(Widget("Body", bar, {0, 0.5f}, {1, 0.5f}, {0, 1}, {170, -4}, {-520, 56}),
              creative.advertiser, 32, {0.38f, 0.4f, 0.46f, 1}, TextAnchor::UpperLeft);
        GameObject* cta =
            Widget("Action", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {300, 110});
        Skin(cta, "btn_green", Color::white(), true);
        Label(Stretched("Text", cta, {24, 12}), creative.callToAction, 40, Color::white(),
              TextAnchor::MiddleCenter, true);
        Badge(bar, creative.adBadge, {0, 1}, {0, 0});
    }
    const bool top = on->position_ == LocalAds::AdPosition::Top;
    // Set on every refresh, as the strip is built with no height and a banner's position may
    // differ from the last one's. Anchors and pivot share one edge, so the bar grows inward from
    // it; 50 points become 50 * 3 = 150 units. The lookup relies on the child's name given above.
    auto* rect = static_cast<RectTransform*>(strip->transform()->Find("Strip"));
    rect->anchorMin = {0, top ? 1.0f : 0.0f};
    rect->anchorMax = {1, top ? 1.0f : 0.0f};
    rect->pivot = {0.5f, top ? 1.0f : 0.0f};
    rect->sizeDelta = {0, static_cast<float>(on->size_.height) * kUnitsPerPoint};
    strip->SetActive(true);
}

// A full-screen ad: the house ad on a card of the interface's panel, over a night backdrop
// that takes every press. A rewarded one adds its countdown and a progress bar.
void LocalAds::Network::OpenScreen(Screen screenState, int creativeSerial) {
    CloseScreen();
    const Creative creative = CreativeFor(creativeSerial);
    const bool rewarded = screenState.rewardable;
    shown = std::move(screenState);
    shown->started = Time::unscaledTime;
    // At least one second, so the StepScreen call at the end of this method does not grant the
    // reward while the ad is still opening.
    shown->length = std::max(config.rewardedSeconds, 1);

    GameObject* root = OverlayRoot("LocalAdScreen", kScreenSortingOrder);
    screen = root;
    // Nor can a key reach the game behind it.
    Input::BeginOverlay(this);
    // The backdrop takes every press: nothing behind a full-screen ad can be touched.
    Stretched("Background", root)->AddComponent<Image>()->color = kNight;
    GameObject* glow = Placed("Glow", root, {0, 380}, {1400, 1400});
    Skin(glow, "glow_rays", {creative.accent.r, creative.accent.g, creative.accent.b, 0.35f});

    GameObject* card = Placed("Card", root, {0, -40}, {940, 1380});
    Skin(card, "popup_panel", kPaper, true);
    GameObject* frame = Placed("ImageFrame", card, {0, 330}, {860, 560});
    Skin(frame, "panel_inset", Color::white(), true);
    if (creative.image) Picture(Stretched("Image", frame, {24, 24}), creative.image);
    GameObject* icon = Placed("Icon", card, {-300, -60}, {200, 200});
    Skin(icon, "frame_slot", Color::white(), true);
    if (creative.icon) Picture(Stretched("Picture", icon, {28, 28}), creative.icon);
    Label(Placed("Headline", card, {110, -20}, {560, 90}), creative.headline, 60, kInk,
          TextAnchor::MiddleLeft, true);
    Label(Placed("Advertiser", card, {110, -100}, {560, 60}), creative.advertiser, 34,
          {0.38f, 0.4f, 0.46f, 1}, TextAnchor::MiddleLeft);
    Label(Placed("Body", card, {0, -300}, {820, 210}), creative.body, 38, kInk,
          TextAnchor::MiddleCenter);
    ActionButton(card, creative.callToAction, {0, -540}, {600, 150}, 54);
    Badge(root, creative.adBadge, {0, 1}, {40, -60});

    if (rewarded) {
        GameObject* clock =
            Widget("Countdown", root, {0, 1}, {0, 1}, {0, 1}, {160, -40}, {130, 130});
        Skin(clock, "btn_circle_white");
        timer = clock;
        countdown =
            Label(Stretched("Text", clock, {20, 20}), "", 56, kInk, TextAnchor::MiddleCenter, true);
        GameObject* bar = Widget("Progress", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 90}, {-160, 40});
        Skin(bar, "bar_bg", Color::white(), true);
        GameObject* fillObj = Stretched("Fill", bar, {8, 8});
        Image* fillImage = Skin(fillObj, "bar_fill");
        fillImage->type = Image::Type::Filled;
        fillImage->fillAmount = 0;
        progress = fillImage;
        GameObject* done =
            Widget("Earned", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {800, 110});
        Skin(Widget("Check", done, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 100}),
             "icon_check");
        Label(Widget("Text", done, {0, 0}, {1, 1}, {0, 0.5f}, {120, 0}, {-120, 0}),
              creative.rewardEarned, 52, Color::white(), TextAnchor::MiddleLeft, true);
        done->SetActive(false);
        earned = done;
    }
    GameObject* close = Widget("Close", root, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {140, 140});
    Skin(close, "btn_close");
    // The button is there from the start, on rewarded ads too; closing before the clock runs out
    // ends the ad without a reward.
    close->AddComponent<Button>()->onClick.AddListener([] { LocalAds::CloseShown(); });
    closeButton = close;
    StepScreen();
}

// The rewarded video's clock: the countdown, the bar, and the reward at the end.
void LocalAds::Network::StepScreen() {
    if (!shown || !shown->rewardable) return;
    const double elapsed = Time::unscaledTime - shown->started;
    const double left = std::max(0.0, shown->length - elapsed);
    // Rounded up, so 0 does not appear while time is left: 1.2 seconds into a length of 5 leaves
    // 3.8, shown as 4, with the bar at 0.24.
    if (Text* text = countdown.Get())
        text->text = shown->rewarded ? "" : std::to_string(static_cast<int>(std::ceil(left)));
    if (Image* bar = progress.Get())
        bar->fillAmount = static_cast<float>(std::clamp(elapsed / shown->length, 0.0, 1.0));
    if (shown->rewarded || left > 0) return;
    // Raised before the handler is called and tested above, so the reward comes once per show
    // however long the ad stays open.
    shown->rewarded = true;
    if (GameObject* done = earned.Get()) done->SetActive(true);
    if (GameObject* clock = timer.Get()) clock->SetActive(false);
    // A copy: the handler may close the ad.
    if (auto onReward = shown->onReward) onReward(Reward{});
}

// A press on a registered part of a native ad, where its collider is on, is a click.
void LocalAds::Network::WatchNativeTaps() {
    if (natives.empty() || !Input::GetMouseButtonDown(0) || shown) return;
    const Vector3 p = Input::mousePosition();
    for (NativeAd* ad : natives)
        for (const NativeAd::View& view : ad->views_) {
            GameObject* g = view.object.Get();
            if (!g || !g->activeInHierarchy()) continue;
            // The collider serves only as a switch; the hit test uses the widget's own rectangle
            // on the screen, not the collider's shape.
            const BoxCollider* collider = g->GetComponent<BoxCollider>();
            const auto* rect = dynamic_cast<const RectTransform*>(g->transform());
            if (!collider || !collider->enabled() || !rect) continue;
            if (!WidgetScreenRect(rect).Contains({p.x, p.y})) continue;
            ++ad->clicks_;
            LogInfo("ads: native ad click on its {}", view.part);
            // One press counts once per ad even where its parts overlap, and the part registered
            // first is the one logged.
            break;
        }
}

LocalAds::AdSize LocalAds::AnchoredAdaptiveBannerSize(int widthPoints) {
    // Fifteen percent of the width, kept between the standard banner's height and 90: a width of
    // 700 gives 105, cut to 90.
    const int height = static_cast<int>(std::lround(widthPoints * 0.15));
    return {widthPoints, std::clamp(height, kBanner.height, 90)};
}

// A load already waiting keeps the delay it was queued with, but the load error and fill rate are
// read at its delivery, so a change here still reaches it.
void LocalAds::Configure(const Config& config) { N().config = config; }
const LocalAds::Config& LocalAds::config() { return N().config; }

void LocalAds::SetCreativeSource(std::function<Creative(int)> source) {
    N().creativeSource = std::move(source);
    N().RefreshBanner();
}

// The first answer comes later, from Update; once initialized, the callback runs inside this call.
// Callers must cope with both.
void LocalAds::Initialize(std::function<void(const std::string&)> onComplete) {
    Network& n = N();
    if (n.initialized) {
        if (onComplete) onComplete("Ready");
        return;
    }
    n.initPending = true;
    n.initDone = std::move(onComplete);
}

bool LocalAds::IsInitialized() { return N().initialized; }

void LocalAds::SetFill(bool fill) { N().fill = fill; }

void LocalAds::SetLoadFrames(int frames) { N().loadFrames = std::max(frames, 1); }

std::optional<LocalAds::ShownAd> LocalAds::Shown() {
    const Network& n = N();
    if (!n.shown) return std::nullopt;
    return ShownAd{n.shown->format, n.closeButton.Get() != nullptr};
}

GameObject* LocalAds::CloseButton() { return N().closeButton.Get(); }

double LocalAds::RewardSecondsLeft() {
    const Network& n = N();
    if (!n.shown || !n.shown->rewardable || n.shown->rewarded) return 0;
    return std::max(0.0, n.shown->length - (Time::unscaledTime - n.shown->started));
}

bool LocalAds::CloseShown() {
    Network& n = N();
    if (!n.shown) return false;
    // Moved out first, as resetting shown destroys it, and called last, when the screen is already
    // down. The handler can therefore show another ad, which Show would turn away while shown is
    // set.
    std::function<void()> closed = std::move(n.shown->onClosed);
    n.shown.reset();
    n.CloseScreen();
    if (closed) closed();
    return true;
}

// Banner.

LocalAds::BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {
    N().live.insert(this);
    N().banners.push_back(this);
}

LocalAds::BannerView::~BannerView() {
    Network& n = N();
    n.Forget(this);
    std::erase(n.banners, this);
    // Comes after the erase, so the refresh cannot pick this banner and falls back to another one
    // or hides the strip.
    n.RefreshBanner();
}

void LocalAds::BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    request_ = request;
    N().Queue(this, Kind::Banner, unitId_);
}

void LocalAds::BannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    N().RefreshBanner();
}

void LocalAds::BannerView::Hide() {
    visible_ = false;
    N().RefreshBanner();
}

// Final for this object: LoadAd and Show do nothing afterwards, though it stays in banners until
// its destructor runs.
void LocalAds::BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
    Network& n = N();
    n.Cancel(this);
    n.RefreshBanner();
}

// Interstitial.

LocalAds::InterstitialAd::InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {
    N().live.insert(this);
}

LocalAds::InterstitialAd::~InterstitialAd() {
    Network& n = N();
    n.Forget(this);
    // The screen goes with its ad. Resetting shown here instead of going through CloseShown means
    // no close handler is called on an object being destroyed.
    if (n.shown && n.shown->ad == this) {
        n.shown.reset();
        n.CloseScreen();
    }
}

void LocalAds::InterstitialAd::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    request_ = request;
    N().Queue(this, Kind::Interstitial, unitId_);
}

void LocalAds::InterstitialAd::Show() {
    Network& n = N();
    // One load pays for one showing. An ad asked for while another is up stays loaded and can be
    // shown later.
    if (!IsLoaded() || n.shown) return;
    loaded_ = false;
    n.lastInterstitialShown = Time::unscaledTime;
    Network::Screen s;
    s.format = "interstitial";
    s.ad = this;
    // OnAdClosed is read when the ad closes, so it may be set or replaced during the show; the
    // copy keeps it alive if it destroys the ad.
    s.onClosed = [this, &n] {
        if (!n.live.count(this)) return;
        if (auto closed = OnAdClosed) closed();
    };
    n.OpenScreen(std::move(s), creative_);
    if (auto opening = OnAdOpening) opening();
}

void LocalAds::InterstitialAd::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    N().Cancel(this);
}

// Rewarded video.

LocalAds::RewardBasedVideoAd& LocalAds::RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd* video = [] {
        auto* v = new RewardBasedVideoAd;
        N().live.insert(v);
        return v;
    }();
    return *video;
}

void LocalAds::RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& unitId) {
    request_ = request;
    unitId_ = unitId;
    N().Queue(this, Kind::Rewarded, unitId);
}

void LocalAds::RewardBasedVideoAd::Show() {
    Network& n = N();
    if (!loaded_ || n.shown) return;
    loaded_ = false;
    Network::Screen s;
    s.format = "rewarded";
    s.ad = this;
    s.rewardable = true;
    // The object is the app's one video and is never destroyed; its handlers are read when
    // each event comes, so replacing one mid-show takes effect.
    s.onReward = [this](const Reward& reward) {
        if (auto rewarded = OnAdRewarded) rewarded(reward);
    };
    s.onClosed = [this] {
        if (auto closed = OnAdClosed) closed();
    };
    n.OpenScreen(std::move(s), creative_);
    if (auto opening = OnAdOpening) opening();
}

// Rewarded interstitial.

LocalAds::RewardedInterstitialAd::RewardedInterstitialAd(std::string unitId, int creative)
    : unitId_(std::move(unitId)), creative_(creative) {
    N().live.insert(this);
}

LocalAds::RewardedInterstitialAd::~RewardedInterstitialAd() {
    Network& n = N();
    n.Forget(this);
    // The app must hold the ad until it closes: letting the last reference go during the show
    // takes the screen down without the dismiss handler and, before the clock runs out, without a
    // reward.
    if (n.shown && n.shown->ad == this) {
        n.shown.reset();
        n.CloseScreen();
    }
}

void LocalAds::RewardedInterstitialAd::LoadAd(const std::string& unitId, const AdRequest&,
                                              LoadCallback callback) {
    N().Queue(nullptr, Kind::RewardedInterstitial, unitId, std::move(callback));
}

void LocalAds::RewardedInterstitialAd::Show(std::function<void(const Reward&)> userEarnedReward) {
    Network& n = N();
    if (n.shown) return;
    Network::Screen s;
    s.format = "rewardedInterstitial";
    s.ad = this;
    s.rewardable = true;
    s.onReward = std::move(userEarnedReward);
    s.onClosed = [this, &n] {
        if (!n.live.count(this)) return;
        if (auto closed = OnAdDidDismissFullScreenContent) closed();
    };
    n.OpenScreen(std::move(s), creative_);
}

// Native ads.

LocalAds::NativeAd::NativeAd(Creative creative, std::vector<std::shared_ptr<Texture>> images,
                             std::shared_ptr<Texture> icon, std::shared_ptr<Texture> adChoicesLogo)
    : creative_(std::move(creative)),
      images_(std::move(images)),
      icon_(std::move(icon)),
      logo_(std::move(adChoicesLogo)) {
    // Kept in natives and not in live, as a native ad is made already filled and waits for no
    // load; WatchNativeTaps goes through this list.
    N().natives.push_back(this);
}

LocalAds::NativeAd::~NativeAd() { std::erase(N().natives, this); }

bool LocalAds::NativeAd::Register(const std::string& part, GameObject* object) {
    if (!object) return false;
    // Each part has one object, the latest. A null object returned above, leaving the earlier
    // registration as it was.
    std::erase_if(views_, [&](const View& v) { return v.part == part; });
    views_.push_back({part, object});
    return true;
}

bool LocalAds::NativeAd::RegisterImageGameObjects(const std::vector<GameObject*>& objects) {
    // Images are replaced as a set: the earlier ones go even when the new list is empty or all
    // null, which returns false.
    std::erase_if(views_, [](const View& v) { return v.part == "image"; });
    bool any = false;
    for (GameObject* g : objects)
        if (g) {
            views_.push_back({"image", g});
            any = true;
        }
    return any;
}
bool LocalAds::NativeAd::RegisterIconImageGameObject(GameObject* object) {
    return Register("icon", object);
}
bool LocalAds::NativeAd::RegisterAdChoicesLogoGameObject(GameObject* object) {
    return Register("adChoices", object);
}
bool LocalAds::NativeAd::RegisterHeadlineTextGameObject(GameObject* object) {
    return Register("headline", object);
}
bool LocalAds::NativeAd::RegisterBodyTextGameObject(GameObject* object) {
    return Register("body", object);
}
bool LocalAds::NativeAd::RegisterCallToActionGameObject(GameObject* object) {
    return Register("callToAction", object);
}

LocalAds::AdLoader::AdLoader(std::string unitId) : unitId_(std::move(unitId)) {
    N().live.insert(this);
}

// A loader destroyed before its answer is not called. Ads it has already handed over live on with
// whoever holds them.
LocalAds::AdLoader::~AdLoader() { N().Forget(this); }

void LocalAds::AdLoader::LoadAd(const AdRequest& request) {
    request_ = request;
    N().Queue(this, Kind::Native, unitId_);
}

}  // namespace engine
