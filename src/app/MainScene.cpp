/*
 * Runs the lobby from Update, with one gate ahead of the rest: until ContinueCheck is true, no
 * unlock, review request or swipe is handled. OnCreate looks up the scene objects, settles or asks
 * about a saved game, and arms the unlock sequence through StageManager. An unlock then passes
 * from Update to UnlockProgress, on to the strip's move and into OnCompleteScrollMoving, which
 * gives input back and opens the announcement. Swipes take the same strip movement by way of
 * OnClickSelector. StageManager's flags, isScrollMoving and the popup stack together decide
 * whether input is taken, so a step that shuts input relies on a later one to open it.
 */
#include "app/MainScene.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "app/Constant.h"
#include "app/GameBoot.h"
#include "app/HideEffect.h"
#include "app/ResourceManager.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Physics.h"
#include "engine/sdk/LocalAds.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Material.h"
#include "progression/GalleryMnager.h"
#include "progression/GetValue.h"
#include "progression/MissionManager.h"
#include "progression/StageItem.h"
#include "progression/StageManager.h"
#include "progression/StageSelector.h"
#include "saves/SocialManager.h"
#include "services/AdmobManager.h"
#include "services/GameManagerTool.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(MainScene);

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Where the strip's content and the panorama stand for a stage.
engine::Vector3 StripAt(int stage) {
    return {
        Constant::STAGE_ITEM_STARTPOS_X - Constant::STAGE_ITEM_INTERVAL * static_cast<float>(stage),
        0, 0};
}

// Strip and panorama are given the same stage but have intervals of their own, so one step moves
// them by different distances.
engine::Vector3 PanoramaAt(int stage) {
    return {-Constant::PANORAMA_INTERVAL * static_cast<float>(stage), 0, 0};
}

std::string MoreGamesUrl() { return GameSettings().GetString("moreGamesUrl"); }

// An effect with a HideEffect is restarted for its full time. One without is only switched on, and
// nothing here switches it off again.
void ShowEffect(GameObject* effect) {
    if (!effect) return;
    if (auto* timed = effect->GetComponent<HideEffect>())
        timed->Show();
    else
        effect->SetActive(true);
}

// Indexed by level, 0 to 2; each word is also the name of a row under "mission/" on a stage card.
const char* const kLevelRows[] = {"beginner", "expert", "master"};

MainScene* Lobby() {
    SceneHandler* handler = SceneHandler::sInstance.Get();
    return handler ? handler->mainScene() : nullptr;
}

// `card:N` is the button of stage N's card; `state` reports the stage the lobby shows.
[[maybe_unused]] const bool kDriverBound = [] {
    // Registered during static initialisation, before a lobby exists, so both callbacks look the
    // lobby up anew at each call.
    engine::Driver::AddPathResolver("card", [](std::string_view key) -> GameObject* {
        MainScene* lobby = Lobby();
        int stage = -1;
        // The whole key must be a number: "3" gives stage 3, while "3x" stops at the x and is
        // refused, and an empty key is a parse error. "-1" parses but fails the range test.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), stage);
        if (!lobby || error != std::errc() || end != key.data() + key.size() || stage < 0 ||
            stage >= static_cast<int>(lobby->listStageItem.size()))
            return nullptr;
        StageItem* card = lobby->listStageItem[static_cast<size_t>(stage)].Get();
        engine::Transform* frame = card ? card->transform()->Find("stage_frame") : nullptr;
        return frame ? frame->gameObject() : nullptr;
    });
    engine::Driver::AddStateField("lobbyStage", []() -> std::optional<nlohmann::json> {
        MainScene* lobby = Lobby();
        if (!lobby) return std::nullopt;
        // This index changes when a move starts, so during the strip's 0.3 seconds it already
        // names the stage being moved to.
        return lobby->miCurStageIndex;
    });
    return true;
}();

// A button of the bar ("SafeArea/Bottom/buttons/<name>"), what it does, and whether what it
// opens is there to be opened.
struct BarButton {
    // Used unchanged as the last part of the object path, so it has to match the scene object's
    // name.
    const char* name;
    void (MainScene::*handler)();
    // Asked through ShowButtons, which runs only in OnCreate: a change in the answer shows when
    // the lobby is next created.
    bool (*shown)();
};

const BarButton kBarButtons[] = {
    {"shop", &MainScene::OnClickShopBtn,
     [] { return UIManager::HasPopupTemplate(UIManager::Shop); }},
    {"gallery", &MainScene::OnClickGalleryBtn,
     [] { return UIManager::HasPopupTemplate(UIManager::Gallery); }},
    // The game-services platform draws these two screens itself.
    {"achievement", &MainScene::OnClickAchievements, [] { return true; }},
    {"Ranking", &MainScene::OnClickReaderBoard, [] { return true; }},
    {"more", &MainScene::OnClickMoreGames,
     [] { return engine::Device::IsOpenableUrl(MoreGamesUrl()); }},
    {"setting", &MainScene::OnClickSetting,
     [] { return UIManager::HasPopupTemplate(UIManager::Setting); }},
    {"mission", &MainScene::OnClickMission,
     [] {
         return UIManager::HasPopupTemplate(UIManager::Mission) &&
                PlayerPrefs::GetString("missionUnlock") == "true";
     }},
};

}  // namespace

std::string MainScene::ButtonPath(const char* name) {
    return std::string("SafeArea/Bottom/buttons/") + name;
}

// Gives null both for an unknown path and before OnCreate has set mTrans_Parent, so callers test
// the result.
GameObject* MainScene::Find(std::string_view path) const {
    engine::Transform* parent = mTrans_Parent.Get();
    engine::Transform* found = parent ? parent->Find(path) : nullptr;
    return found ? found->gameObject() : nullptr;
}

// The parent comes first because each Find below starts from it. Dots and cards must be collected
// before SettingStageInfoByIndex, which paints the dots.
void MainScene::OnCreate() {
    mTrans_Parent = transform()->parent();
    objScroll = Find("SafeArea/Top/scroll/ScrollView/Viewport/Content");
    objPanorama = Find("SafeArea/Bottom/panorama");
    modeTitle = FindComponent<engine::Text>("SafeArea/Top/scroll/modeTitle");
    if (GameObject* camera = GameObject::Find("UI camera"))
        mUI_Camera = camera->GetComponent<engine::Camera>();

    GalleryMnager* gallery = GalleryMnager::Instance();
    gallery->SetGalleryBoxObject(Find("SafeArea/Bottom/buttons/gallery/new"));
    gallery->RefreshGalleryBoxObject();

    LanguageManager::Instance()->Subscribe(
        {this, "RefreshLanguage", [this] { RefreshLanguage(); }});

    const ResourceManager* art = ResourceManager::Instance();
    readerBoardImg = FindComponent<engine::Image>("SafeArea/Bottom/buttons/Ranking/icon");
    achivementImg = FindComponent<engine::Image>("SafeArea/Bottom/buttons/achievement/icon");
    if (engine::Image* icon = readerBoardImg.Get())
        icon->set_sprite(art->GetUIImage("games_leaderboards_white"));
    if (engine::Image* icon = achivementImg.Get())
        icon->set_sprite(art->GetUIImage("games_achievements_white"));

    if (GameObject* selector = Find("SafeArea/Top/scroll/selector")) {
        const auto& dots = selector->children();
        // Stops at the shorter of the children and the seven slots. A child without a
        // StageSelector leaves its slot null, so the slot number still equals the stage.
        for (size_t i = 0; i < dots.size() && i < arrSelector.size(); ++i) {
            auto* dot = dots[i]->GetComponent<StageSelector>();
            arrSelector[i] = dot;
            if (!dot) continue;
            dot->mIndex = static_cast<int>(i);
            dot->mImage = dots[i]->GetComponent<engine::Image>();
            // A provisional colour: the call to SettingStageInfoByIndex further down repaints the
            // dots for the selected stage.
            if (engine::Image* image = dot->mImage.Get())
                image->color = i == 0 ? SelectedColor : engine::Color::white();
        }
    }

    StageManager* stages = StageManager::Instance();
    listStageItem.clear();
    if (GameObject* content = objScroll.Get()) {
        const auto& cards = content->children();
        for (size_t k = 0; k < cards.size(); ++k) {
            // The cards lie in the scene in reverse order. With seven children, k = 0 takes child
            // 6 as stage 0 and k = 6 takes child 0 as stage 6.
            auto* card = cards[cards.size() - 1 - k]->GetComponent<StageItem>();
            if (!card) continue;
            // Taken from the list's size, not from k, so a child that is no card leaves no gap and
            // Index always equals the card's place in listStageItem.
            card->Index = static_cast<int>(listStageItem.size());
            card->InitStageItem();
            listStageItem.emplace_back(card);
        }
    }

    SettingStageInfoByIndex(stages->iSelectStage);
    stageIndex = stages->iSelectStage;
    SetScrollPosByIndex(stages->iSelectStage);
    // CheckPossibleInput refuses swipes and dots while this is false.
    stages->isFinishOpenCheck = true;

    if (PlayerPrefs::HasKey("ContinueData")) {
        // --resume answers "yes" for the player once the lobby is up (see Update).
        if (ResumePending())
            resuming_ = true;
        else
            AskToContinue();
    } else {
        // With nothing to settle, the first Update may go straight on to a pending unlock or a
        // review request.
        ContinueCheck = true;
        PlayerPrefs::DeleteKey("ContinueData");
        ReportResume("lobby");
    }

    // Handlers are attached to hidden buttons as well; ShowButtons decides separately what can be
    // seen.
    for (const BarButton& b : kBarButtons) AttachButton(b.name, b.handler);
    ShowButtons();
    missionUnlockEffectObj = Find("SafeArea/Bottom/buttons/mission/unlock_effect_small");
    blockObj = Find("SafeArea/Block");
    if (GameObject* banner = Find("SafeArea/Bottom/promoBanner")) {
        mImg_PromoBanner = banner->GetComponent<engine::Image>();
        if (auto* button = banner->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { OnClickPromoBanner(); });
    }
    RefreshPromoBanner();
    reviewExists_ = UIManager::HasPopupTemplate(UIManager::Review);

    MissionManager::Instance()->SubscribeMission(this, "ActiveMission",
                                                 [this](bool active) { ActiveMission(active); });

    // ResumePending has been read above; from here on only resuming_ tells whether a stored game
    // is still to be opened.
    EndResume();
    SoundManager* sound = SoundManager::Instance();
    sound->unlockMusicCheck = stages->CheckUnlockMode();
    sound->PlayTitleMusic();
    // Arms the unlock sequence, which Update starts once ContinueCheck is true and bUnlockProgress
    // is still false.
    stages->bUnlockMode = stages->CheckUnlockMode();
}

// Both subscriptions hold a plain pointer to this lobby, so they must end with it. The owner and
// the name have to match those given in OnCreate. Either manager may already be gone, hence the
// null tests.
void MainScene::OnDestroy() {
    if (LanguageManager* text = LanguageManager::sInstance.Get())
        text->UnSubscribe({this, "RefreshLanguage", nullptr});
    if (MissionManager* missions = MissionManager::sInstance.Get())
        missions->UnSubscribeMission(this, "ActiveMission");
}

void MainScene::AskToContinue() {
    continueAsked_ = true;
    // The answers reach the lobby through this Ref, tested when a button is pressed, so an answer
    // does nothing once the Ref gives null.
    engine::Ref<MainScene> self(this);
    UIManager::Instance()->OpenMsgPopup_TwoBtn(
        "Contimue",
        [self] {
            if (MainScene* lobby = self.Get()) lobby->CB_ContinueOK();
        },
        [self] {
            if (MainScene* lobby = self.Get()) lobby->CB_ContinueCancel();
        });
}

void MainScene::CheckContinueDismissed() {
    // After "yes", ContinueCheck stays false and this test returns early, so no unlock or review
    // starts while the game is loading.
    if (ContinueCheck || !continueAsked_ || continueAccepted_) return;
    const UIManager* ui = UIManager::Instance();
    // Any message popup on the stack counts as the question still being open, wherever it lies in
    // the stack.
    for (const auto& open : ui->UIStack())
        if (const PopUpBase* popup = open.Get(); popup && popup->PopupType == UIManager::Msg)
            return;
    // Closed without an answer: the lobby goes on as after "no", but the unfinished game is
    // kept, and the next visit asks again.
    ContinueCheck = true;
}

void MainScene::AttachButton(const char* name, void (MainScene::*handler)()) {
    auto* button = FindComponent<engine::Button>(ButtonPath(name) + "/frame/Image");
    if (!button) return;
    // The check is made at the moment of the press, so a button attached once follows the lobby's
    // current state.
    button->onClick.AddListener([this, handler] {
        if (ButtonsAnswer()) (this->*handler)();
    });
}

void MainScene::ShowButtons() {
    for (const BarButton& b : kBarButtons)
        if (GameObject* button = Find(ButtonPath(b.name))) button->SetActive(b.shown());
}

// Looser than CheckPossibleInput: isScrollMoving is not looked at, so the bar answers while the
// strip is still moving.
bool MainScene::ButtonsAnswer() const {
    const UIManager* ui = UIManager::Instance();
    if (!ui->UIStack().empty() || ui->bPopupOpen() || resuming_) return false;
    if (SceneHandler::Instance()->bIsLoading) return false;
    // No AdmobManager counts as no advertisement.
    const AdmobManager* ads = AdmobManager::sInstance.Get();
    return !(ads && ads->isActiveInterstitialAd);
}

void MainScene::OnClickShopBtn() { UIManager::Instance()->OpenPopup(UIManager::Shop, true); }

void MainScene::OnClickGalleryBtn() { UIManager::Instance()->OpenPopup(UIManager::Gallery, true); }

void MainScene::OnClickAchievements() { SocialManager::Instance()->ShowAcievements(); }

void MainScene::OnClickReaderBoard() { SocialManager::Instance()->ShowLeaderBoard(); }

void MainScene::OnClickMoreGames() { engine::Device::OpenURL(MoreGamesUrl()); }

void MainScene::OnClickSetting() { UIManager::Instance()->OpenPopup(UIManager::Setting, true); }

void MainScene::OnClickMission() { UIManager::Instance()->OpenPopup(UIManager::Mission, true); }

void MainScene::SettingStageInfoByIndex(int _index) {
    // Stored even when the index is out of range; in that case all dots turn white and the title
    // keeps its old text.
    miCurStageIndex = _index;
    for (const auto& dot : arrSelector)
        if (StageSelector* s = dot.Get())
            if (engine::Image* image = s->mImage.Get()) image->color = engine::Color::white();
    if (_index < 0 || _index >= Constant::STAGE_COUNT) return;
    if (StageSelector* s = arrSelector[static_cast<size_t>(_index)].Get())
        if (engine::Image* image = s->mImage.Get()) image->color = SelectedColor;
    if (engine::Text* title = modeTitle.Get())
        title->text = LanguageManager::Instance()->GetMsg(
            GetValue::Instance()->GetModNameKeyByStageIndex(_index));
}

void MainScene::SetScrollPosByIndex(int _index) {
    if (GameObject* content = objScroll.Get())
        content->transform()->localPosition = StripAt(_index);
    if (GameObject* panorama = objPanorama.Get())
        panorama->transform()->localPosition = PanoramaAt(_index);
}

void MainScene::MoveScrollPosByIndex(int _index) {
    // Must be set before the move, because OnCompleteScrollMoving reads it to find the card to
    // present.
    stageIndex = _index;
    GameObject* content = objScroll.Get();
    // Without a strip no tween would report the end, and input shut for the move would stay shut,
    // so the end is called directly.
    if (!content) {
        OnCompleteScrollMoving();
        return;
    }
    // A move still running would otherwise compete with the new one for the same position.
    engine::Tween::Cancel(content);
    // OutBack carries the strip slightly past its target and lets it settle back.
    engine::Tween::MoveLocal(content, StripAt(_index), kScrollSeconds)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this] { OnCompleteScrollMoving(); });
    // The panorama takes the same time but reports nothing; the strip alone ends the move.
    if (GameObject* panorama = objPanorama.Get()) {
        engine::Tween::Cancel(panorama);
        engine::Tween::MoveLocal(panorama, PanoramaAt(_index), kScrollSeconds);
    }
}

bool MainScene::CheckPossibleInput() const {
    if (isScrollMoving) return false;
    const StageManager* stages = StageManager::Instance();
    return ButtonsAnswer() && stages->isFinishOpenCheck && stages->UnlockCheckList.empty();
}

void MainScene::OnClickSelector(int _index) {
    if (_index < 0 || _index >= Constant::STAGE_COUNT || !CheckPossibleInput()) return;
    miCurStageIndex = _index;
    // Set only after CheckPossibleInput has passed, since that check refuses a moving strip.
    // OnCompleteScrollMoving clears it.
    isScrollMoving = true;
    SettingStageInfoByIndex(_index);
    MoveScrollPosByIndex(_index);
}

void MainScene::OnClick_Left() {
    // Adding STAGE_COUNT keeps the left side of % from going negative. With seven stages, stage 0
    // gives (0 + 7 - 1) % 7 = 6, where -1 % 7 would be -1.
    OnClickSelector((miCurStageIndex + Constant::STAGE_COUNT - 1) % Constant::STAGE_COUNT);
}

// From the last of seven stages, (6 + 1) % 7 leads back to 0.
void MainScene::OnClick_Right() { OnClickSelector((miCurStageIndex + 1) % Constant::STAGE_COUNT); }

void MainScene::ShowUnlockEffect(int stage, int level) {
    if (stage < 0 || stage >= static_cast<int>(listStageItem.size())) return;
    StageItem* card = listStageItem[static_cast<size_t>(stage)].Get();
    if (!card) return;
    // A level outside 0 to 2 takes the nearest row: -1 gives "beginner", 5 gives "master".
    const char* row = kLevelRows[std::min(std::max(level, 0), 2)];
    if (engine::Transform* effect =
            card->transform()->Find(std::string("mission/") + row + "/unlock_effect_small"))
        ShowEffect(effect->gameObject());
}

// Swipes and unlocks both end here. A plain swipe only gets its input back and leaves at the
// bUnlockMode test; an unlock goes on to its announcement.
void MainScene::OnCompleteScrollMoving() {
    isScrollMoving = false;
    StageManager* stages = StageManager::Instance();
    // The lobby lets go of the input it held for the move first: an announcement opened now
    // holds the back key itself while it slides in.
    stages->isFinishOpenCheck = true;
    if (GameObject* block = blockObj.Get()) block->SetActive(false);
    UIManager* ui = UIManager::Instance();
    ui->bDisableBackKey = false;
    if (!stages->bUnlockMode || !stages->CheckUnlockMode()) return;

    const eStageIndexData unlock = stages->GetCurrentUnlockData();
    ShowUnlockEffect(stageIndex, unlock._levelIdx);
    UIManager::ePopupType announcement = UIManager::UnlockThemePopUp;
    // From expert up, the stage's level popup opens first and the announcement goes on top of it.
    // A lower level opens the theme, so the card's thumbnail is revealed behind the announcement.
    if (unlock._levelIdx >= Constant::LEVEL_EXPERT) {
        ui->OpenPopup(UIManager::StageSelect, true);
        announcement = UIManager::UnlockModePopUp;
    } else if (stageIndex >= 0 && stageIndex < static_cast<int>(listStageItem.size())) {
        if (StageItem* card = listStageItem[static_cast<size_t>(stageIndex)].Get())
            StartReveal(card->imgThumbnail.Get());
    }
    ui->OpenPopup(announcement, false);
    // An announcement that cannot be shown would leave the lobby waiting for it for good: the
    // rest go unannounced (the levels stay open).
    if (!ui->CheckCurrentPopUpFocus(announcement)) {
        while (!ui->UIStack().empty()) ui->ClosePopupUI();
        // The stack is empty by now, including the StageSelect popup if it was opened above, so
        // the lobby can take input again.
        stages->ResetUnlockMode();
    }
}

void MainScene::StartReveal(engine::Image* thumbnail) {
    if (!thumbnail || !thumbnail->material()) return;
    revealImage_ = thumbnail;
    // Zero or more means a reveal is running, and a negative value means none is; StepReveal adds
    // the frame time from here.
    revealElapsed_ = 0;
    thumbnail->material()->SetFloat("_Progress", 0);
}

void MainScene::StepReveal() {
    if (revealElapsed_ < 0) return;
    engine::Image* image = revealImage_.Get();
    engine::Material* material = image ? image->material() : nullptr;
    // The image or its material can go while the reveal runs; the reveal then simply ends.
    if (!material) {
        revealElapsed_ = -1;
        return;
    }
    revealElapsed_ += engine::Time::deltaTime;
    if (revealElapsed_ >= kRevealSeconds) {
        // The last frame usually overshoots, for instance 0.99 + 0.03 = 1.02 seconds, so the end
        // value is written as exactly 1.
        material->SetFloat("_Progress", 1);
        revealElapsed_ = -1;
        return;
    }
    // With kRevealSeconds at 1, a quarter of a second in gives 0.25.
    material->SetFloat("_Progress", revealElapsed_ / kRevealSeconds);
}

void MainScene::UnlockProgress() {
    StageManager* stages = StageManager::Instance();
    if (!stages->CheckUnlockMode()) return;
    const eStageIndexData unlock = stages->GetCurrentUnlockData();
    SettingStageInfoByIndex(unlock._stageIdx);
    // The call above has just set miCurStageIndex to the unlock's stage, so the selection follows
    // the unlock.
    stages->iSelectStage = miCurStageIndex;
    // Only the lobby's first unlock shows its effect before the strip moves; later ones get it in
    // OnCompleteScrollMoving, which also repeats it for the first.
    if (!isFirst) {
        isFirst = true;
        // A negative stage becomes a huge unsigned number, so the single size test below turns it
        // away too.
        const auto stage = static_cast<size_t>(unlock._stageIdx);
        StageItem* card = stage < listStageItem.size() ? listStageItem[stage].Get() : nullptr;
        // A level already cleared gets no early effect.
        if (card && card->GetCurrentStageState(unlock._levelIdx) != Constant::STAGE_STATE_CLEAR)
            ShowUnlockEffect(unlock._stageIdx, unlock._levelIdx);
    }
    MoveScrollPosByIndex(unlock._stageIdx);
}

bool MainScene::ReviewDue() const { return reviewExists_ && StageManager::Instance()->ReviewDue(); }

void MainScene::RefreshPromoBanner() {
    engine::Image* image = mImg_PromoBanner.Get();
    if (!image) return;
    // Only an exchange that already happened counts: the lobby does not start the client.
    const GameManagerTool* client = GameManagerTool::sInstance.Get();
    const bool show = client && client->bBannerDecoded && client->BannerSprite &&
                      engine::Device::IsOpenableUrl(client->IngameBannerURL);
    // Update calls this every frame, so the picture and the visibility are written only when they
    // differ.
    if (show && image->sprite() != client->BannerSprite) image->set_sprite(client->BannerSprite);
    if (image->gameObject()->activeSelf() != show) image->gameObject()->SetActive(show);
}

void MainScene::OnClickPromoBanner() {
    // Stricter than the button bar: the banner also refuses a press while the strip moves or an
    // unlock is pending.
    if (!CheckPossibleInput()) return;
    if (const GameManagerTool* client = GameManagerTool::sInstance.Get())
        engine::Device::OpenURL(client->IngameBannerURL);
}

void MainScene::Update() {
    // The banner and the reveal come before the ContinueCheck gate, so they keep going while the
    // continue question is open.
    RefreshPromoBanner();
    StepReveal();
    // As a player would: after the lobby's fade and any advertisement it brought.
    if (resuming_ && !SceneHandler::Instance()->bIsLoading && !engine::LocalAds::Shown()) {
        resuming_ = false;
        continueAsked_ = true;
        CB_ContinueOK();
        // Not accepted means CB_ContinueOK found no playable level and dropped the record, so the
        // player remains in the lobby.
        if (!continueAccepted_) ReportResume("lobby");
    }
    CheckContinueDismissed();
    if (!ContinueCheck) return;
    StageManager* stages = StageManager::Instance();
    if (stages->bUnlockMode && !stages->bUnlockProgress) {
        // Input is shut in three ways: this flag, the blocking object and the back key.
        // OnCompleteScrollMoving undoes all three when the strip arrives.
        stages->isFinishOpenCheck = false;
        // Keeps the next frames from starting the same unlock again while the delay or the move
        // runs.
        stages->bUnlockProgress = true;
        if (GameObject* block = blockObj.Get()) block->SetActive(true);
        UIManager::Instance()->bDisableBackKey = true;
        if (isFirstUnlockProgress) {
            isFirstUnlockProgress = false;
            // The lobby's first unlock waits one second, or two when isFirstUnlock is set; later
            // ones start at once.
            Invoke([this] { UnlockProgress(); },
                   MissionManager::Instance()->isFirstUnlock ? 2.0f : 1.0f);
        } else {
            UnlockProgress();
        }
    } else if (!stages->bUnlockMode && ReviewDue()) {
        // Reached only with no unlock pending, so the request cannot cut into an announcement.
        stages->AskForReview();
    }
    // Tested after the unlock branch, so an unlock begun in this frame already holds off the
    // swipe.
    if (CheckPossibleInput()) checkInput();
}

void MainScene::checkInput() {
    using engine::Input;
    movement = Movement::none;
    const engine::Vector3 at = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // Every press starts afresh: a press the lobby did not see end is forgotten.
        ResetClickValue();
        engine::RaycastHit hit;
        engine::Camera* camera = FitPickingCamera();
        // Only the press has to land in the swipe area; the release may be anywhere on the screen.
        if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(at), hit) &&
            hit.gameObject && hit.gameObject->CompareTag("Swipe_Area")) {
            firstPressPos = {at.x, at.y};
            pressRecorded_ = true;
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        if (pressRecorded_) {
            // A press at (600, 400) released at (450, 430) gives (-150, 30), about 153 pixels
            // long. Its direction is roughly (-0.98, 0.20), so it counts as a swipe to the left
            // and brings the next stage.
            const engine::Vector2 delta = engine::Vector2{at.x, at.y} - firstPressPos;
            const float distance = delta.magnitude();
            // This also keeps a press released on the spot, with distance 0, away from the
            // division below.
            if (distance > kSwipeDistance) {
                const engine::Vector2 d = delta / distance;
                // The direction has length 1, so this keeps swipes within 30 degrees of level. A
                // drag of (100, 60) has d.y of about 0.51 and is ignored.
                if (d.y > -0.5f && d.y < 0.5f)
                    movement = d.x < 0 ? Movement::right : Movement::left;
            }
        }
        if (movement == Movement::none) ResetClickValue();
    }
    if (movement == Movement::right) {
        ResetClickValue();
        OnClick_Right();
    } else if (movement == Movement::left) {
        ResetClickValue();
        OnClick_Left();
    }
}

engine::Camera* MainScene::FitPickingCamera() {
    engine::Camera* camera = mUI_Camera.Get();
    if (!camera) return nullptr;
    // The swipe area is laid out with the interface, whose world is the screen in pixels (as
    // it is now: a window may have been resized); the camera looks at the screen the same way.
    const float w = static_cast<float>(engine::Device::screenWidth());
    const float h = static_cast<float>(engine::Device::screenHeight());
    // The orthographic size is half the visible height. A 1080 by 1920 screen gives 960 with the
    // camera centred at (540, 960), so world y runs from 0 to 1920 as the pixels do.
    camera->orthographicSize = h / 2;
    camera->transform()->set_position({w / 2, h / 2, -1000});
    return camera;
}

void MainScene::ResetClickValue() {
    movement = Movement::none;
    pressRecorded_ = false;
    firstPressPos = {0, 0};
}

void MainScene::ActiveMission(bool isActive) {
    if (GameObject* marker = Find("SafeArea/Bottom/buttons/mission/new"))
        marker->SetActive(isActive);
    // The counter is refreshed whatever isActive says; the flag decides only about the marker.
    if (auto* counter = FindComponent<engine::Text>("SafeArea/Bottom/buttons/mission/counter/Text"))
        counter->text = std::to_string(AvailableMissionCount());
}

int MainScene::AvailableMissionCount() { return MissionManager::OpenMissionCount(); }

void MainScene::PlayUnlockMissionEffect() { ShowEffect(missionUnlockEffectObj.Get()); }

void MainScene::RefreshLanguage() {
    // The stage on screen, which a swipe may have moved away from the selected one.
    SettingStageInfoByIndex(miCurStageIndex);
    for (const auto& card : listStageItem)
        if (StageItem* item = card.Get()) item->RefreshTexts();
}

void MainScene::CB_ContinueOK() {
    const int stage = PlayerPrefs::GetInt("ContinueStage");
    const int level = PlayerPrefs::GetInt("ContinueLevel");
    // Looked up before anything is changed, so a refused record leaves StageManager's selection as
    // it was.
    const int goal = GetValue::Instance()->GetGoalValue(stage, level);
    // A saved game of no level (a damaged record) cannot be played on: it goes as after "no".
    if (goal <= 0) {
        CB_ContinueCancel();
        return;
    }
    continueAccepted_ = true;
    StageManager* stages = StageManager::Instance();
    // Stage, level and goal are all in place before LoadGame starts the scene change.
    stages->iSelectStage = stage;
    stages->iSelectLevel = level;
    stages->iClearGoal = goal;
    SceneHandler::Instance()->LoadGame();
}

void MainScene::CB_ContinueCancel() {
    // Lets the next Update go on to unlocks and the review request.
    ContinueCheck = true;
    // Only this key is removed. OnCreate tests no other, so the stage and level left in the
    // preferences raise no question by themselves.
    PlayerPrefs::DeleteKey("ContinueData");
}
