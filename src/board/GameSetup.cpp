// The board's life around the moves: creation, the set-up of a new or resumed game, the
// continue data, the level clear with its camera production, and the app's pause.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/Constant.h"
#include "app/ResourceManager.h"
#include "app/UIManager.h"
#include "board/BoardRules.h"
#include "board/MetroGame.h"
#include "board/ObjectPool.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/GetValue.h"
#include "progression/InGamePresent.h"
#include "progression/MissionManager.h"
#include "progression/ScoreManager.h"
#include "progression/StageManager.h"
#include "services/AdmobManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

// Runs the board from scene start to level clear, apart from the moves. Creation looks up the
// scene's objects by path, prepares tiles and cells, fits the camera and leaves the state at
// loaded; SetUpGame then fills the grid from the continue text or with two new tiles and opens
// input. CheckClearCondition records the winning cell in posX and posZ, which the coroutine
// started by GameClear uses as its target, and EndZoomInProduction hands the view back to the main
// camera. The scene references may be empty, so steps test them before use.
TILERISE_COMPONENT(MetroGame);

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

namespace {

// The presence of this key means an unfinished game. SetUpGame writes it, GameClear deletes it,
// and OnCreate reads it into isContinue.
constexpr const char* kContinueData = "ContinueData";
constexpr int kHighestBuilding = 65536;

// An object by path from a root of the loaded scenes, active or not.
GameObject* FindPath(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // The part before the first slash must equal a root's name, and the rest is searched below
    // that root. If several roots share the name, a miss in one moves on to the next. For
    // "Canvas/SafeArea/Top" the root is "Canvas" and the rest is "SafeArea/Top".
    for (GameObject* root : engine::AllRootObjects()) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (engine::Transform* t = root->transform()->Find(path.substr(slash + 1)))
            return t->gameObject();
    }
    return nullptr;
}

// Accepts an empty reference or an unknown path and answers null, so the lookups built on it can
// be chained without checks of their own.
GameObject* Under(const engine::Ref<GameObject>& root, std::string_view path) {
    GameObject* r = root.Get();
    engine::Transform* t = r ? r->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Null as well when the object exists but carries a plain Transform, hence the dynamic_cast.
engine::RectTransform* RectUnder(const engine::Ref<GameObject>& root, std::string_view path) {
    GameObject* g = Under(root, path);
    return g ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
}

template <typename T>
T* ComponentUnder(const engine::Ref<GameObject>& root, std::string_view path) {
    GameObject* g = Under(root, path);
    return g ? g->GetComponent<T>() : nullptr;
}

// A missing object or one without a Button is skipped silently, so a scene may leave a button out.
// The listener is added to those already there, so calling this twice for one button would run the
// action twice per click.
void OnButton(GameObject* obj, std::function<void()> fn) {
    if (auto* button = obj ? obj->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(std::move(fn));
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// A power of two has a single bit set, so v & (v - 1) clears it to 0: 8 & 7 is 0, but 12 & 11 is
// 8. The range test comes first and shuts out 0, 1 and negative numbers.
bool IsBuilding(int v) { return v >= 2 && v <= kHighestBuilding && (v & (v - 1)) == 0; }

}  // namespace

int MetroGame::Stage() const { return StageManager::Instance()->iSelectStage; }
int MetroGame::Goal() const { return StageManager::Instance()->iClearGoal; }

void MetroGame::SetScoreText(const engine::Ref<engine::Text>& label, int value) {
    if (engine::Text* t = label.Get()) t->text = ScoreManager::ScoreText(value);
}

void MetroGame::Properties(engine::PropertyVisitor& v) {
    // The scene supplies paths, which OnCreate resolves. This one is looked up below the board's
    // own transform; the camera, item effect and canvas paths start at a scene root.
    v("cell", cellPath_);
    v("Camera_UI", cameraUiPath_);
    v("Camera_Effect", cameraEffectPath_);
    v("mEffect_Item1", effectItem1Path_);
    v("canvas", canvasPath_);
    v("tileSize", tileSize);
}

// Creation: find the scene's objects, prepare the tables, tiles and cells, then wait for
// the first frame to set the game up.
void MetroGame::OnCreate() {
    // Comes first because the labels, buttons and panels below are found relative to this canvas.
    uiCanvasObject = FindPath(canvasPath_);
    if (auto* present =
            ComponentUnder<InGamePresent>(uiCanvasObject, "SafeArea/Bottom/present_counter")) {
        inGamePresent = present;
        present->Init();
    }
    ProductionCamObject = FindPath("ProductionCamObject");
    if (GameObject* rig = ProductionCamObject.Get()) {
        // The rig is read by position: the first child of "Rot" must carry the zoom camera and its
        // listener, and the rig's second child must be the particles. Reordering these children in
        // the scene would attach the wrong objects.
        if (engine::Transform* rot = rig->transform()->Find("Rot")) {
            RotationObject = rot->gameObject();
            if (rot->childCount() > 0) {
                GameObject* zoom = rot->GetChild(0)->gameObject();
                productionZoomCamera = zoom->GetComponent<engine::Camera>();
                productionListener = zoom->GetComponent<engine::AudioListener>();
            }
        }
        if (rig->transform()->childCount() > 1)
            particleObject = rig->transform()->GetChild(1)->gameObject();
    }
    mainCamera = engine::Camera::main();
    if (engine::Camera* main = mainCamera.Get())
        mainListener = main->GetComponent<engine::AudioListener>();
    if (GameObject* ui = FindPath(cameraUiPath_)) Camera_UI = ui->GetComponent<engine::Camera>();
    if (GameObject* fx = FindPath(cameraEffectPath_))
        Camera_Effect = fx->GetComponent<engine::Camera>();
    mEffect_Item1 = FindPath(effectItem1Path_);
    if (engine::Transform* original = transform()->Find(cellPath_)) cell = original->gameObject();

    mScorePoints = ComponentUnder<engine::Text>(uiCanvasObject, "SafeArea/Top/Score/ScorePoints");
    mBestPoints = ComponentUnder<engine::Text>(uiCanvasObject, "SafeArea/Top/Best/BestPoints");
    mText_Newsfeed = ComponentUnder<engine::Text>(uiCanvasObject, "SafeArea/Top/newsfeed");
    // Hidden until SetUpGame has chosen its text and switches it on again.
    if (GameObject* news = Under(uiCanvasObject, "SafeArea/Top/newsfeed")) news->SetActive(false);
    pauseButton = Under(uiCanvasObject, "SafeArea/Bottom/Pause_button");
    OnButton(pauseButton.Get(), [this] { OnClick_Pause(); });
    OnButton(Under(uiCanvasObject, "SafeArea/Bottom/ScreenShot_button"),
             [this] { OnClickScreenShot(); });
    if (GameObject* mission = Under(uiCanvasObject, "SafeArea/Bottom/mission")) {
        mission->SetActive(PlayerPrefs::GetString("missionUnlock") == "true");
        OnButton(Under(uiCanvasObject, "SafeArea/Bottom/mission/icon"),
                 [] { UIManager::Instance()->OpenPopup(UIManager::Mission, true); });
    }

    // The callback holds this board's raw pointer, so OnDestroy has to unsubscribe with the same
    // owner and the same name.
    MissionManager::Instance()->SubscribeMission(
        this, "ActiveMission", [this](bool isActive) { ActiveMission(isActive); });

    SetUpBoostPanel();
    if (engine::Transform* box = transform()->Find("world box01")) worldBox01 = box->gameObject();
    if (engine::Transform* box = transform()->Find("world box02")) worldBox02 = box->gameObject();
    // Pointers to the four label fields let one loop fill them. Kind 0 belongs to menuButton1 and
    // boost1, kind 3 to menuButton4 and boost4; the click handler copies kind, so each button
    // keeps its own number.
    engine::Ref<engine::Text>* counts[] = {&boost1, &boost2, &boost3, &boost4};
    for (int kind = 0; kind < 4; ++kind) {
        const std::string button = "SafeArea/Bottom/menuButton" + std::to_string(kind + 1);
        OnButton(Under(uiCanvasObject, button), [this, kind] { OnClick_Boost(kind); });
        *counts[kind] = ComponentUnder<engine::Text>(uiCanvasObject, button + "/count");
    }
    OnButton(Under(uiCanvasObject, "SafeArea/Top/shopIcon"),
             [] { UIManager::Instance()->OpenPopup(UIManager::Shop, true); });

    BuildNewsTables();
    firstPressPos = {};
    secondPressPos = {};
    checkmove = Movement::none;
    InitScore();
    InitMission();
    RefreshBoostUI();
    // Only "true" hides the numbers; any other value, a damaged one too, shows them.
    isHideNumber = PlayerPrefs::GetString("HideNumber") == "true";
    LanguageLocalisation();
    // Read now because SetUpGame saves a new game too, after which the key's presence no longer
    // tells a resumed game from a fresh one.
    isContinue = PlayerPrefs::HasKey(kContinueData);

    // The stage's land tiles have to be requested before StartGame, since the camera fit measures
    // the buildings on a pooled tile. When the pool reports the stage as loaded, only the flag is
    // set and nothing is created.
    ObjectPool* pool = ObjectPool::Instance();
    if (pool->CheckLandTileLoading(Stage()))
        pool->bLoadComplete_LandTile = true;
    else
        pool->CreateLandTile(Stage());
    TileObjectColorChange();
    StartGame();
    SceneBase::OnCreate();
}

// The manager is taken from sInstance and tested for null, so a scene that closes after the
// manager has gone skips the unsubscribing.
void MetroGame::OnDestroy() {
    EndStoreTurn();
    if (MissionManager* missions = MissionManager::sInstance.Get())
        missions->UnSubscribeMission(this, "ActiveMission");
    // The production's fog belongs to this board; the next scene starts clear.
    engine::RenderSettings::fog = false;
}

void MetroGame::InitScore() {
    score = 0;
    SetScoreText(mScorePoints, score);
    ScoreManager* scores = ScoreManager::Instance();
    // The stage is handed over before mBest is read for the label below.
    scores->SetStage(Stage());
    SetScoreText(mBestPoints, scores->mBest);
}

void MetroGame::InitMission() {
    StageManager* stages = StageManager::Instance();
    // Stores the goal that Goal() returns, so this has to run before anything compares cells with
    // it, such as CheckClearCondition.
    stages->iClearGoal =
        GetValue::Instance()->GetGoalValue(stages->iSelectStage, stages->iSelectLevel);
    SetLabel(ComponentUnder<engine::Text>(uiCanvasObject, "SafeArea/Top/missionIcon_bg/Text"),
             std::to_string(stages->iClearGoal));
    if (auto* icon = ComponentUnder<engine::Image>(uiCanvasObject,
                                                   "SafeArea/Top/missionIcon_bg/missionicon"))
        icon->set_sprite(ResourceManager::Instance()->GetCurrentStageMissionIcon());
}

void MetroGame::LanguageLocalisation() {
    LanguageManager* text = LanguageManager::Instance();
    auto label = [this](const char* path) {
        return ComponentUnder<engine::Text>(uiCanvasObject, path);
    };
    SetLabel(label("SafeArea/Top/Best/BestText"), text->GetMsg("Best"));
    SetLabel(label("SafeArea/Top/Score/ScoreText"), text->GetMsg("score"));
    const int level = StageManager::Instance()->iSelectLevel;
    // Levels 0 to 2 map to the messages "dif1" to "dif3". An index outside the range leaves the
    // label's scene text alone, as it does for the stage below.
    if (level >= 0 && level <= 2)
        SetLabel(label("SafeArea/Top/Difficulty"), text->GetMsg("dif" + std::to_string(level + 1)));
    const int stage = Stage();
    if (stage >= 0 && stage < Constant::STAGE_COUNT)
        SetLabel(label("SafeArea/Top/Mode"), text->GetMsg("Goal" + std::to_string(stage + 1)));
}

// Empties both grids before the cells are built. The state stops at loaded here; it is SetUpGame
// that moves it to waitingForInput once the tiles stand.
void MetroGame::StartGame() {
    checkmove = Movement::none;
    grid = {};
    bgrid = {};
    BuildCells();
    rotMatrix = BoardRules::buildRotMatrix();
    AdjustCameraSize();
    gameState = GameStates::loaded;
}

// Returns the orthographic size for a screen shape, with the width as a percentage of the height.
// 1080 x 1920 gives 56.25 and so 111. 1080 x 2400 gives 45, and 11.25 * 3.4 = 38.25 is cut to 38,
// so the size is 138. A height of zero or less takes 111 and avoids the division.
float MetroGame::CameraSizeFor(int screenWidth, int screenHeight) {
    if (screenHeight <= 0) return 111;
    const double ratio = static_cast<double>(screenWidth) / screenHeight * 100.0;
    if (ratio >= 56.25) return 111;
    return static_cast<float>(100 + static_cast<int>(std::trunc((56.25 - ratio) * 3.4)));
}

// Works out size and lift so that the content lies between the panels. Content heights are world
// units along the camera's up axis, measured from its home; panel edges are screen pixels counted
// upwards. With a usable range of 400 to 1600 on a 2000 pixel screen, base size 100 and content
// from -20 to 80, the top would land on pixel 1800; a lift of 20 brings it to 1600 and the front
// to 600.
MetroGame::Framing MetroGame::FrameContent(float baseSize, float screenHeight, float contentTop,
                                           float contentBottom, float panelTopEdge,
                                           float panelBottomEdge) {
    const float top = panelTopEdge - kPanelGap, bottom = panelBottomEdge + kPanelGap;
    const float half = screenHeight / 2;
    // Without a positive size, room between the panels or a proper content range the formulas
    // below have no meaning, so the base size is returned unshifted.
    if (baseSize <= 0 || top <= bottom || contentTop < contentBottom) return {baseSize, 0};
    // An orthographic size is half the visible height in world units, so half a screen of pixels
    // covers f.size units. Raising the camera by lift moves the content down the screen.
    auto screenY = [&](float v, const Framing& f) { return half + (v - f.lift) * half / f.size; };
    Framing f{baseSize, 0};
    if (screenY(contentTop, f) <= top && screenY(contentBottom, f) >= bottom) return f;
    // Too tall for the room between the panels: seen from further off until it fits.
    f.size = std::max(baseSize, (contentTop - contentBottom) * half / (top - bottom));
    const float perPixel = f.size / half;
    // The smallest shift that brings the top under the upper panel, as long as the front
    // stays above the lower one.
    const float lowest = contentTop - (top - half) * perPixel;
    // The largest lift that keeps the front above the lower panel. It can be negative: size 100,
    // content from -90 to 10 and a range of 400 to 1600 on 2000 pixels give -90 + 60 = -30, so the
    // camera goes down.
    const float highest = contentBottom - (bottom - half) * perPixel;
    // Zero is preferred when it lies between the two limits. The size chosen above makes highest
    // at least equal to lowest; taking the larger of them covers rounding when the content fits
    // exactly, where lowest wins.
    f.lift = std::min(std::max(lowest, 0.0f), std::max(highest, lowest));
    return f;
}

// Measures how far the stage reaches above and below the camera's home along its up axis, as top
// and bottom. Gives nothing when there is no camera, recorded home, pooled tile or measurable
// mesh, and AdjustCameraSize then keeps the size for the screen's shape.
std::optional<std::pair<float, float>> MetroGame::ContentExtent() const {
    const engine::Camera* main = mainCamera.Get();
    if (!main || !mainCameraHome_) return std::nullopt;
    const Vector3 up = main->transform()->up();
    const Vector3 home = *mainCameraHome_;
    // Measured from the recorded home, not from the current position, so a lift already applied
    // does not enter the next fit.
    auto along = [&](Vector3 world) { return Vector3::Dot(world - home, up); };
    // All eight corners are transformed because the camera is tilted against the box: which corner
    // is highest on screen depends on the rotation. The bits of c pick max or min per axis, so c =
    // 5 takes max x, min y and max z.
    auto boxCorners = [](const engine::Mesh& mesh, const engine::Matrix4x4& m, auto&& visit) {
        for (int c = 0; c < 8; ++c)
            visit(m.MultiplyPoint({c & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                   c & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                   c & 4 ? mesh.boundsMax.z : mesh.boundsMin.z}));
    };
    auto localMatrix = [](const engine::Transform* t) {
        return engine::Matrix4x4::TRS(t->localPosition, t->localRotation, t->localScale);
    };
    auto meshOf = [](const GameObject* obj) -> const engine::Mesh* {
        const auto* renderer = obj->GetComponent<engine::MeshRenderer>();
        return renderer ? renderer->sharedMesh().get() : nullptr;
    };

    // Any tile of the stage shows what its buildings look like; the far corner is the cell
    // drawn highest on screen.
    const GameObject* tile = nullptr;
    for (const engine::Ref<GameObject>& ref : ObjectPool::Instance()->Queue_LandTile[Stage()])
        if ((tile = ref.Get())) break;
    if (!tile) return std::nullopt;
    // The master level's goal is used whatever level is being played, so the framing is the same
    // for all levels of a stage.
    const int tallest = GetValue::Instance()->GetGoalValue(Stage(), Constant::LEVEL_MASTER);
    const engine::Matrix4x4 farCell =
        transform()->localToWorldMatrix() *
        engine::Matrix4x4::TRS(CellPosition(0, 0), engine::Quaternion::identity(), Vector3::one());
    float top = -std::numeric_limits<float>::infinity();
    auto raise = [&](Vector3 p) { top = std::max(top, along(p)); };
    // Models are recognised by name: "metro-64" gives 64 from the characters after the six of
    // "metro-". Children with another prefix, no number there or a value above the tallest goal do
    // not count.
    for (const auto& child : tile->children()) {
        const std::string& name = child->name();
        int value = 0;
        if (name.rfind("metro-", 0) != 0 ||
            std::from_chars(name.data() + 6, name.data() + name.size(), value).ec != std::errc() ||
            value > tallest)
            continue;
        // The pooled tile does not stand on the board, so its own transform is left out: the
        // model's local matrix is applied as if the tile stood in the far cell.
        const engine::Matrix4x4 model = farCell * localMatrix(child->transform());
        if (const engine::Mesh* mesh = meshOf(child.get())) boxCorners(*mesh, model, raise);
        if (const engine::Transform* number = child->transform()->Find("number"))
            if (const engine::Mesh* plate = meshOf(number->gameObject()))
                boxCorners(*plate, model * localMatrix(number), raise);
    }

    float bottom = std::numeric_limits<float>::infinity();
    auto lower = [&](Vector3 p) { bottom = std::min(bottom, along(p)); };
    for (const engine::Ref<GameObject>& ref : {worldBox01, worldBox02}) {
        const GameObject* ground = ref.Get();
        // Hidden ground is not seen by the player and must not pull the lower limit down.
        if (!ground || !ground->activeSelf()) continue;
        if (const engine::Mesh* mesh = meshOf(ground))
            boxCorners(*mesh, ground->transform()->localToWorldMatrix(), lower);
    }
    // A limit still infinite means that no building or no active ground had a mesh, and
    // FrameContent could not calculate with it.
    if (!std::isfinite(top) || !std::isfinite(bottom)) return std::nullopt;
    return std::make_pair(top, bottom);
}

// The size for the screen's shape, then the camera drawn back or lifted as far as the
// stage's tallest building needs to stand clear of the panels.
void MetroGame::AdjustCameraSize() {
    engine::Camera* main = mainCamera.Get();
    if (!main) return;
    // Recorded once, before the first shift. Taking it again on a later fit would add the new lift
    // to the old one. ContentExtent needs it too, so this precedes that call.
    if (!mainCameraHome_) mainCameraHome_ = main->transform()->position();
    cameraFitWidth_ = engine::Device::screenWidth();
    cameraFitHeight_ = engine::Device::screenHeight();
    Framing framing{CameraSizeFor(cameraFitWidth_, cameraFitHeight_), 0};
    const engine::RectTransform* upper = RectUnder(uiCanvasObject, "SafeArea/Top");
    const engine::RectTransform* lower = RectUnder(uiCanvasObject, "SafeArea/Bottom");
    // The height test also protects the division below, which turns canvas units into pixels.
    if (const auto extent = ContentExtent(); extent && upper && lower && upper->rect().height > 0) {
        const engine::Rect top = upper->GetScreenRect(), bottom = lower->GetScreenRect();
        // Framed for the top bar as the banner pushes it down, so that the board stays put
        // when the banner comes and goes.
        const float unitsDown = AdmobManager::kTopBarBannerOffset + upper->anchoredPosition.y;
        // The scale is the bar's pixel height over its canvas height. With the bar at y = 0 the
        // whole banner offset is subtracted; with the bar already moved down by that offset
        // unitsDown is 0, so both cases give the same edge.
        const float topEdge = top.y - unitsDown * top.height / upper->rect().height;
        framing = FrameContent(framing.size, static_cast<float>(cameraFitHeight_), extent->first,
                               extent->second, topEdge, bottom.y + bottom.height);
    }
    main->orthographicSize = framing.size;
    main->transform()->set_position(*mainCameraHome_ + main->transform()->up() * framing.lift);
    if (engine::Camera* effect = Camera_Effect.Get()) effect->orthographicSize = framing.size;
    // Swipes are cast through the interface camera: it must see the board as the player does.
    if (engine::Camera* swipe = Camera_UI.Get()) swipe->orthographicSize = framing.size;
}

// Compares against the size remembered by the last fit, so the meshes are measured again only when
// the screen has changed.
void MetroGame::KeepCameraFit() {
    if (cameraFitWidth_ != engine::Device::screenWidth() ||
        cameraFitHeight_ != engine::Device::screenHeight())
        AdjustCameraSize();
}

// The first frame: a resumed game from its continue data, or a new one with two tiles.
void MetroGame::SetUpGame() {
    engine::StoreTurn turn;
    resetGrid();
    restGridStack();
    AdmobManager::Instance()->ShowIntersititialAD();
    // The stored text is read only for a game marked at creation. If it holds no usable building,
    // LoadContinueData returns false and the branch for a new game runs instead.
    const bool resumed = isContinue && LoadContinueData();
    const std::string stage = std::to_string(Stage() + 1);
    LanguageManager* text = LanguageManager::Instance();
    if (resumed) {
        ScoreManager* scores = ScoreManager::Instance();
        scores->LoadScore();
        score = scores->mScore;
        SetScoreText(mScorePoints, score);
        // The value becomes part of the message key, whose lowest building is 2. Stage index 0
        // with value 64 asks for "N_1_64_1".
        if (_fixedHeighstBuildValue < 2) _fixedHeighstBuildValue = 2;
        SetLabel(mText_Newsfeed.Get(),
                 text->GetMsg("N_" + stage + "_" + std::to_string(_fixedHeighstBuildValue) + "_1"));
    } else {
        boostObject = generateRandomTileReturn();
        generateRandomTile();
        SetLabel(mText_Newsfeed.Get(), text->GetMsg("N_" + stage + "_2_1"));
        _heighstBuildValue = 2;
        UIManager::Instance()->OpenPopup(UIManager::StartBoost, true);
    }
    if (engine::Text* news = mText_Newsfeed.Get()) news->gameObject()->SetActive(true);
    // Saved at once, so that leaving before the first move still keeps the starting tiles.
    SaveContinueData();
    gameState = GameStates::waitingForInput;
}

// The unfinished game: its 16 cells, x outer, y inner.
std::string MetroGame::ContinueDataText(const Grid& g) {
    std::string text;
    // Sixteen numbers of at most five digits and fifteen commas make 95 characters, so valid grids
    // fit without growing the string.
    text.reserve(96);
    char digits[16];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            if (!text.empty()) text += ',';
            auto [end, error] = std::to_chars(digits, digits + sizeof digits, g[x][y]);
            if (error == std::errc()) text.append(digits, end);
        }
    return text;
}

// The reverse of ContinueDataText: field i goes to x = i / 4 and y = i % 4, so field 6 is cell (1,
// 2). Missing fields stay 0 and those after the sixteenth are ignored. A text without one valid
// building gives nothing, so an empty board is not resumed.
std::optional<Grid> MetroGame::ParseContinueData(std::string_view text) {
    Grid g{};
    bool any = false;
    size_t start = 0;
    for (int i = 0; i < 16 && start <= text.size(); ++i) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view field = text.substr(start, comma - start);
        while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
        while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
        int v = 0;
        auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
        // A field that is not a building is an empty cell; the others are kept.
        if (error == std::errc() && end == field.data() + field.size() && IsBuilding(v)) {
            g[i / 4][i % 4] = v;
            any = true;
        }
        // After the last field this lies beyond the text's end, which stops the loop for short
        // texts.
        start = comma + 1;
    }
    if (!any) return std::nullopt;
    return g;
}

void MetroGame::SaveContinueData() {
    PlayerPrefs::SetString(kContinueData, ContinueDataText(grid));
}

bool MetroGame::LoadContinueData() {
    const std::optional<Grid> stored = ParseContinueData(PlayerPrefs::GetString(kContinueData));
    // Tested before any tile is generated, so a rejected text leaves the board empty for the new
    // game that follows.
    if (!stored) return false;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            if ((*stored)[x][y] != 0) generateTile(x, y, (*stored)[x][y], false);
    return true;
}

// The goal: the first cell (x outer, y inner) holding at least the goal's value.
bool MetroGame::CheckClearCondition() {
    const int goal = Goal();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            if (grid[x][y] < goal) continue;
            // Records the goal, not the cell's value: a cell of 128 with a goal of 64 stores 64.
            StageManager::Instance()->clearValue = goal;
            if (GameObject* tile = FindTile(x, y)) {
                posX = tile->transform()->localPosition.x;
                posZ = tile->transform()->localPosition.z;
            } else {
                posX = CellPosition(x, y).x;
                posZ = CellPosition(x, y).z;
            }
            return true;
        }
    return false;
}

void MetroGame::GameClear() {
    // The finished game must not be offered for resuming at the next start.
    PlayerPrefs::DeleteKey(kContinueData);
    AdmobManager::Instance()->HideBannerAD();
    if (!isHideNumber) DisableNumber(false);
    UIManager::Instance()->bDisableBackKey = true;
    engine::Camera* main = mainCamera.Get();
    if (engine::Camera* zoom = productionZoomCamera.Get()) {
        // The same size as the main camera keeps the scale unchanged at the switch.
        if (main) zoom->orthographicSize = main->orthographicSize;
        zoom->set_enabled(true);
    }
    if (engine::AudioListener* ears = productionListener.Get()) ears->set_enabled(true);
    if (main) main->set_enabled(false);
    if (engine::AudioListener* ears = mainListener.Get()) ears->set_enabled(false);
    if (GameObject* canvas = uiCanvasObject.Get()) canvas->SetActive(false);
    SoundManager::Instance()->PlayMusic(SoundManager::BGM_BuildingUnlock, true, 0.6f);
    // cameraCondition is set a few lines further down, yet in time: the coroutine reads it after
    // waiting three seconds in total.
    StartCoroutine(ClearProduction());
    const int stage = Stage(), goal = Goal();
    if (stage == 3 && goal == 8192) cameraCondition = 1;
    if (stage == 4 && goal == 16384) cameraCondition = 2;
    if (stage == 6 && goal == 65536) cameraCondition = 3;
}

// The camera flies to the goal building, the zoom popup opens, and the camera circles it
// until the popup is closed. The zoom camera is orthographic: its push towards the building
// changes nothing on screen but where its fog begins, and it ends closer to the building
// than the near corner of the city, so its near plane lies behind it (in the scene file).
engine::Coroutine MetroGame::ClearProduction() {
    co_await engine::WaitForSeconds(1);
    GameObject* rig = ProductionCamObject.Get();
    // The rig goes to the cell found by CheckClearCondition in two seconds, the length of the next
    // wait, so the popup opens when it has arrived.
    if (rig) engine::Tween::Move(rig, {posX, 0, posZ}, 2);
    co_await engine::WaitForSeconds(2);
    if (GameObject* particles = particleObject.Get()) particles->SetActive(true);
    UIManager::Instance()->OpenPopup(UIManager::ZoomIn, false);
    engine::Camera* zoom = productionZoomCamera.Get();
    GameObject* zoomObject = zoom ? zoom->gameObject() : nullptr;
    if (cameraCondition == 0) {
        if (zoomObject) {
            engine::Transform* t = zoomObject->transform();
            // The push of 70 along the camera's view direction is turned by localRotation because
            // MoveLocal takes a position in the parent's space.
            engine::Tween::MoveLocal(zoomObject,
                                     t->localPosition + t->localRotation * Vector3{0, 0, 70}, 3)
                .SetEase(engine::Ease::Linear);
        }
    } else {
        struct Shot {
            float a, b, end;
        };
        // One row for each of the conditions 1 to 3 set in GameClear, so condition 2 reads the
        // second row; the clamp keeps the index inside the table. The value a serves for both x
        // and z, which puts the camera on the diagonal that the yaw of -135 faces back along.
        static constexpr Shot kShots[] = {
            {35.2f, 68.8f, 180}, {30.6f, 56.6f, 180}, {42.7f, 104.5f, 220}};
        const Shot& shot = kShots[std::clamp(cameraCondition, 1, 3) - 1];
        if (zoomObject) {
            const Vector3 from = rig ? rig->transform()->position() : Vector3::zero();
            engine::Tween::Move(zoomObject, from + Vector3{shot.a, shot.b, shot.a}, 3);
            engine::Tween::Rotate(zoomObject, {50, -135, 0}, 3);
        }
        // These shots have their fog from the start of the flight; the ordinary push gets it only
        // after its three seconds, with the nearer end of 90.
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogColor = engine::Color::black();
        engine::RenderSettings::fogStartDistance = 20;
        engine::RenderSettings::fogEndDistance = shot.end;
    }
    co_await engine::WaitForSeconds(3);
    if (cameraCondition == 0) {
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogColor = engine::Color::black();
        engine::RenderSettings::fogStartDistance = 20;
        engine::RenderSettings::fogEndDistance = 90;
    }
    // "Rot" turns and carries the zoom camera, its child, around the building. One turn takes 55
    // seconds, and linear easing joins the endless laps without slowing at each start.
    if (GameObject* rot = RotationObject.Get())
        engine::Tween::RotateAdd(rot, {0, 360, 0}, 55).SetEase(engine::Ease::Linear).SetLoops(-1);
}

// Undoes the camera, listener, number, particle and fog changes of the clear. The canvas, back
// key, banner and music are not touched here.
void MetroGame::EndZoomInProduction() {
    if (!isHideNumber) EnableNumber(false);
    if (engine::Camera* zoom = productionZoomCamera.Get()) zoom->set_enabled(false);
    if (engine::AudioListener* ears = productionListener.Get()) ears->set_enabled(false);
    if (GameObject* particles = particleObject.Get()) particles->SetActive(false);
    engine::RenderSettings::fog = false;
    if (engine::Camera* main = mainCamera.Get()) main->set_enabled(true);
    if (engine::AudioListener* ears = mainListener.Get()) ears->set_enabled(true);
}

// The merge present: one step per move with merges while its counter is shown.
void MetroGame::MergeCountUp() {
    InGamePresent* present = inGamePresent.Get();
    if (!present || !present->gameObject()->activeInHierarchy()) return;
    currentCount += 1;
    // The count is held at the limit, and Active is called again on each further step until the
    // present runs ResetCount.
    if (currentCount >= Constant::MERGE_PRESENT_COUNT) {
        currentCount = Constant::MERGE_PRESENT_COUNT;
        present->Active([this] { ResetCount(); });
    }
    present->SetText(currentCount);
}

void MetroGame::ResetCount() { currentCount = 0; }

void MetroGame::ReturnAllPoolingObj() {
    ObjectPool* pool = ObjectPool::Instance();
    for (const engine::Ref<GameObject>& ref : mListTile)
        if (GameObject* tile = ref.Get()) pool->ReturnLandTile(tile);
    // Emptied after the returns so that a second call cannot hand the same tiles to the pool
    // twice. References whose object has gone are passed over.
    mListTile.clear();
}

// The mission marker: a reward waiting, and how many missions are open now.
void MetroGame::ActiveMission(bool isActive) {
    if (GameObject* present = Under(uiCanvasObject, "SafeArea/Bottom/mission/present"))
        present->SetActive(isActive);
    SetLabel(ComponentUnder<engine::Text>(uiCanvasObject, "SafeArea/Bottom/mission/Image/Text"),
             std::to_string(MissionManager::OpenMissionCount()));
}

Vector3 MetroGame::PauseBtn_Pos() const {
    GameObject* button = pauseButton.Get();
    return button ? button->transform()->position() : Vector3::zero();
}

// Going to the background pauses the game; coming back after 20 minutes shows an ad.
void MetroGame::OnApplicationPause(bool paused) {
    const int64_t now = engine::DeviceClock::Now().seconds;
    if (paused) {
        pauseTime = now;
        OnClick_Pause();
        return;
    }
    AdmobManager* ads = AdmobManager::Instance();
    // An interstitial can itself send the app to the background; its end must not bring up the
    // next one.
    if (ads->isActiveInterstitialAd) return;
    if (static_cast<double>(now - pauseTime) >= Constant::WAKEUP_AD_COOLTIME)
        ads->ShowIntersititialAD();
}
