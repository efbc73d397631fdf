#include "engine/sdk/LocalAds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr const char* kTestPrefix = "local-test/";
// Interface units per point: the 1080-unit reference width is 360 points.
constexpr float kUnitsPerPoint = 1080.0f / LocalAds::kScreenWidthPoints;
// Above every canvas of the game, the full-screen ad above the banner.
constexpr int kBannerSortingOrder = 29000;
constexpr int kScreenSortingOrder = 30000;

struct PendingLoad {
    const void* ad;
    int64_t readyFrame;  // delivered in this frame, never in the one that asked
};

GameObject* Widget(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                   Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent->transform(), true);
    auto* rect = static_cast<RectTransform*>(g->transform());
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

GameObject* Stretched(const char* name, GameObject* parent) {
    return Widget(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Text* Label(GameObject* g, const std::string& text, int size, Color color) {
    Text* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// A canvas of its own that survives scene loads.
GameObject* OverlayRoot(const char* name, int sortingOrder) {
    GameObject* root = GameObject::Create(name, nullptr, true);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    DontDestroyOnLoad(root);
    return root;
}

}  // namespace

class LocalAds::Network final : public FrameSystem {
public:
    bool initialized = false;
    bool initPending = false;
    std::function<void(const std::string&)> initDone;
    bool fill = true;
    int loadFrames = 1;
    std::vector<PendingLoad> loads;
    std::set<const void*> live;
    std::vector<LocalAds::BannerView*> banners;
    LocalAds::InterstitialAd* shown = nullptr;
    Ref<GameObject> screen;
    Ref<GameObject> closeButton;
    Ref<GameObject> bannerStrip;

    void Update() override;
    void Reset() override {
        initialized = initPending = false;
        initDone = nullptr;
        fill = true;
        loadFrames = 1;
        loads.clear();
        shown = nullptr;
        Input::EndOverlay(this);
        screen.Reset();
        closeButton.Reset();
        bannerStrip.Reset();
    }

    void Forget(const void* ad) {
        live.erase(ad);
        std::erase_if(loads, [ad](const PendingLoad& l) { return l.ad == ad; });
    }
    void Queue(const void* ad) {
        std::erase_if(loads, [ad](const PendingLoad& l) { return l.ad == ad; });
        loads.push_back({ad, Time::frameCount + loadFrames});
    }

    void RefreshBanner();
    void OpenScreen(const std::string& format);
    void CloseScreen() {
        if (GameObject* g = screen.Get()) Destroy(g);
        screen.Reset();
        closeButton.Reset();
        Input::EndOverlay(this);
    }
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

void LocalAds::Network::Update() {
    // The back key closes a full-screen ad, as on a phone.
    if (shown && Input::GetOverlayKeyDown(Key::Escape)) CloseShown();
    if (initPending) {
        initPending = false;
        initialized = true;
        if (auto done = std::exchange(initDone, nullptr)) done("Ready");
    }
    std::vector<const void*> due;
    for (const PendingLoad& l : loads)
        if (l.readyFrame <= Time::frameCount) due.push_back(l.ad);
    std::erase_if(loads, [](const PendingLoad& l) { return l.readyFrame <= Time::frameCount; });
    // Handlers may load again, or destroy ads: each ad is checked as its turn comes.
    for (const void* ad : due) {
        if (!live.count(ad)) continue;
        auto banner = std::find(banners.begin(), banners.end(), ad);
        if (banner != banners.end()) {
            LocalAds::BannerView* view = *banner;
            view->loaded_ = true;
            RefreshBanner();
            if (auto loaded = view->OnBannerAdLoaded) loaded();
            continue;
        }
        auto* inter = static_cast<LocalAds::InterstitialAd*>(const_cast<void*>(ad));
        if (!inter->unitId_.empty() && LocalAds::Fills(inter->unitId_)) {
            inter->loaded_ = true;
            if (auto loaded = inter->OnAdLoaded) loaded();
        } else if (auto failed = inter->OnAdFailedToLoad) {
            failed(inter->unitId_.empty() ? "Missing ad unit id" : "No fill");
        }
    }
}

void LocalAds::Network::RefreshBanner() {
    const LocalAds::BannerView* on = nullptr;
    for (const LocalAds::BannerView* b : banners)
        if (b->visible_ && b->loaded_ && !b->destroyed_) on = b;
    GameObject* strip = bannerStrip.Get();
    if (!on) {
        if (strip) strip->SetActive(false);
        return;
    }
    if (!strip) {
        strip = OverlayRoot("LocalAdBanner", kBannerSortingOrder);
        bannerStrip = strip;
        GameObject* bar = Widget("Strip", strip, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        bar->AddComponent<Image>()->color = {0.96f, 0.96f, 0.93f, 1};
        Label(Stretched("Text", bar), "Test ad", 40, {0.25f, 0.27f, 0.32f, 1});
    }
    const bool top = on->position_ == LocalAds::AdPosition::Top;
    auto* rect = static_cast<RectTransform*>(strip->transform()->Find("Strip"));
    rect->anchorMin = {0, top ? 1.0f : 0.0f};
    rect->anchorMax = {1, top ? 1.0f : 0.0f};
    rect->pivot = {0.5f, top ? 1.0f : 0.0f};
    rect->sizeDelta = {0, static_cast<float>(on->size_.height) * kUnitsPerPoint};
    strip->SetActive(true);
}

void LocalAds::Network::OpenScreen(const std::string& format) {
    CloseScreen();
    GameObject* root = OverlayRoot("LocalAdScreen", kScreenSortingOrder);
    screen = root;
    // Nor can a key reach the game behind it.
    Input::BeginOverlay(this);
    // The backdrop takes every press: nothing behind a full-screen ad can be touched.
    Stretched("Background", root)->AddComponent<Image>()->color = {0.08f, 0.09f, 0.16f, 1};
    Label(Widget("Title", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {900, 120}),
          "Advertisement", 64, Color::white());
    Label(Widget("Format", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 80}),
          "Test " + format, 48, {0.72f, 0.76f, 0.86f, 1});
    GameObject* close = Widget("Close", root, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {140, 140});
    close->AddComponent<Image>()->color = {0.85f, 0.87f, 0.92f, 1};
    close->AddComponent<Button>()->onClick.AddListener([] { LocalAds::CloseShown(); });
    Label(Stretched("Text", close), "X", 64, {0.08f, 0.09f, 0.16f, 1});
    closeButton = close;
}

LocalAds::AdSize LocalAds::AnchoredAdaptiveBannerSize(int widthPoints) {
    const int height = static_cast<int>(std::lround(widthPoints * 0.15));
    return {widthPoints, std::clamp(height, kBanner.height, 90)};
}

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

bool LocalAds::Fills(const std::string& unitId) {
    return unitId.rfind(kTestPrefix, 0) == 0 || N().fill;
}

std::optional<LocalAds::ShownAd> LocalAds::Shown() {
    if (!N().shown) return std::nullopt;
    return ShownAd{"interstitial", true};
}

GameObject* LocalAds::CloseButton() { return N().closeButton.Get(); }

bool LocalAds::CloseShown() {
    Network& n = N();
    InterstitialAd* ad = n.shown;
    if (!ad) return false;
    n.shown = nullptr;
    n.CloseScreen();
    // A copy: the handler may well destroy the ad it belongs to.
    if (auto closed = ad->OnAdClosed) closed();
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
    n.RefreshBanner();
}

void LocalAds::BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    request_ = request;
    N().Queue(this);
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

void LocalAds::BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
    Network& n = N();
    std::erase_if(n.loads, [this](const PendingLoad& l) { return l.ad == this; });
    n.RefreshBanner();
}

// Interstitial.

LocalAds::InterstitialAd::InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {
    N().live.insert(this);
}

LocalAds::InterstitialAd::~InterstitialAd() {
    Network& n = N();
    n.Forget(this);
    if (n.shown == this) {
        n.shown = nullptr;
        n.CloseScreen();
    }
}

void LocalAds::InterstitialAd::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    request_ = request;
    N().Queue(this);
}

void LocalAds::InterstitialAd::Show() {
    Network& n = N();
    if (!IsLoaded() || n.shown) return;
    loaded_ = false;
    n.shown = this;
    n.OpenScreen("interstitial");
    if (auto opening = OnAdOpening) opening();
}

void LocalAds::InterstitialAd::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    std::erase_if(N().loads, [this](const PendingLoad& l) { return l.ad == this; });
}

}  // namespace engine
