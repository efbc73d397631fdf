// The four boosters: chosen with their buttons, aimed with a tap on the board, paid for
// once used. And the start booster, which upgrades the first tile of a new game.
#include "app/HideEffect.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/EffectManager.h"
#include "board/LandTile.h"
#include "board/MetroGame.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/BoosterManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

using engine::GameObject;
using engine::Vector2;

namespace {

using Boost = BoosterManager::eBoostType;

// A label the scene lacks is skipped, so callers need no checks of their own.
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

void SetActive(const engine::Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.Get()) g->SetActive(on);
}

}  // namespace

// The panel: found once, parked its own width to the left of where it shows.
void MetroGame::SetUpBoostPanel() {
    // A missing canvas and a missing panel both end as a null panel, so one test below covers
    // them.
    GameObject* canvas = uiCanvasObject.Get();
    engine::Transform* panel =
        canvas ? canvas->transform()->Find("SafeArea/Top/Popup_itemUse") : nullptr;
    // Popup_ItemUse.obj then stays unset, and showing, sliding out and closing the panel each skip
    // their work on it.
    if (!panel) return;
    ePopUp_ItemUse& p = Popup_ItemUse;
    p.obj = panel->gameObject();
    auto* rect = dynamic_cast<engine::RectTransform*>(panel);
    p.rectTransform = rect;
    // A panel 600 wide gets startPos.x = -600. ShowBoostPanel slides it from there to 0, and
    // SlideOutBoostPanel on to +600, the negated start.
    if (rect) p.startPos = {-rect->rect().width, rect->anchoredPosition.y, 0};
    auto text = [panel](const char* path) -> engine::Text* {
        engine::Transform* t = panel->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    };
    p.itemDesc = text("itemDesc");
    p.itemName = text("itemName");
    p.menuTitle = text("Menutitle");
    if (engine::Transform* close = panel->Find("close")) {
        p.cancelBtn = close->gameObject();
        if (auto* button = close->gameObject()->GetComponent<engine::Button>())
            button->onClick.AddListener([this] {
                // Asking the manager first keeps a press on the close button from running
                // CancelBoost, with its store and state change, when no booster is in use.
                if (BoosterManager::Instance()->CheckBoostActivate()) CancelBoost();
            });
    }
    // Comes last because parking needs the rectTransform and startPos set above.
    Close_BoostPopup();
}

// Shows the panel with the texts of one booster and makes that booster the current one. The panel
// is optional: currentBoostType is set even without it, so the booster can still be aimed.
void MetroGame::ShowBoostPanel(int kind, const char* descId, const char* nameId) {
    ePopUp_ItemUse& p = Popup_ItemUse;
    LanguageManager* text = LanguageManager::Instance();
    if (GameObject* panel = p.obj.Get()) {
        panel->SetActive(true);
        SetLabel(p.itemDesc, text->GetMsg(descId));
        SetLabel(p.itemName, text->GetMsg(nameId));
        SetLabel(p.menuTitle, text->GetMsg("itemtitle"));
        // A slide still running from an earlier call would fight the new one over the same
        // position.
        engine::Tween::Cancel(panel);
        engine::Tween::MoveAnchored(panel, {0, p.startPos.y}, kBoostPanelSeconds)
            .SetEase(engine::Ease::OutSine);
    }
    BoosterManager::Instance()->currentBoostType = static_cast<Boost>(kind);
}

// The panel leaves to the right and stays active there. The next Close_BoostPopup takes it back to
// the left and hides it; OnClick_Boost gets there through CancelBoost before it shows the panel
// again.
void MetroGame::SlideOutBoostPanel() {
    if (GameObject* panel = Popup_ItemUse.obj.Get()) {
        engine::Tween::Cancel(panel);
        engine::Tween::MoveAnchored(panel, {-Popup_ItemUse.startPos.x, Popup_ItemUse.startPos.y},
                                    kBoostPanelSeconds)
            .SetEase(engine::Ease::OutSine);
    }
}

// Parks the panel at once, without a slide. The running tween is cancelled first, or it would go
// on moving the panel away from its parking place.
void MetroGame::Close_BoostPopup() {
    ePopUp_ItemUse& p = Popup_ItemUse;
    GameObject* panel = p.obj.Get();
    if (!panel) return;
    engine::Tween::Cancel(panel);
    if (engine::RectTransform* rect = p.rectTransform.Get())
        rect->anchoredPosition = {p.startPos.x, p.startPos.y};
    panel->SetActive(false);
}

// The labels are listed in the order of the booster values, so index 0 is both boost1 and the
// first booster's count.
void MetroGame::RefreshBoostUI() {
    BoosterManager* boosters = BoosterManager::Instance();
    const engine::Ref<engine::Text>* labels[] = {&boost1, &boost2, &boost3, &boost4};
    for (int kind = 0; kind < 4; ++kind)
        SetLabel(*labels[kind], std::to_string(boosters->GetBoostCount(static_cast<Boost>(kind))));
}

// Choosing: a second press on the chosen booster drops it; another booster replaces it.
void MetroGame::OnClick_Boost(int _Type) {
    // _Type is the button's index from 0 to 3, as bound in OnCreate, and is cast straight to the
    // booster type.
    BoosterManager* boosters = BoosterManager::Instance();
    UIManager* ui = UIManager::Instance();
    const auto type = static_cast<Boost>(_Type);
    // This comes before the checks on popups and moves, so an empty booster opens the shop even
    // while a move is being played out.
    if (boosters->GetBoostCount(type) == 0) {
        ui->OpenPopup(UIManager::Shop, true);
        return;
    }
    if (ui->PeekPopUpUI() || SceneHandler::Instance()->bIsLoading) return;
    // A move still being played out finishes first; taking the board from it would lose its
    // new tile and leave its merged tiles standing on one cell.
    if (TurnInProgress() || gameState == GameStates::clear) return;
    gameState = GameStates::waitingForBoost;
    firstPressPos = {};
    secondPressPos = {};
    // Read before CancelBoost ends the selection, because the comparison below needs to know which
    // booster was chosen until now.
    const Boost selected = boosters->currentBoostType;
    CancelBoost();
    if (selected == type) {
        SoundManager::Instance()->playEffect(SoundManager::ui_close);
        return;
    }
    switch (type) {
        case Boost::Boost_1:
            CheckBoost_1();
            break;
        case Boost::Boost_2:
            CheckBoost_2();
            break;
        case Boost::Boost_3:
            CheckBoost_3();
            break;
        case Boost::Boost_4:
            CheckBoost_4();
            break;
        case Boost::End:
            break;
    }
}

// Records which booster was refused before the message popup opens. The numbers here run from 1 to
// 4, while the buttons pass 0 to 3.
void MetroGame::RefuseBoost(int kind, bool dim) {
    currentBoost = kind;
    UIManager::Instance()->OpenPopup(UIManager::MsgInGame, dim);
}

// Undo needs a stored snapshot. With an empty stack the player gets the message, and CancelBoost
// puts the board back to waiting for input.
void MetroGame::CheckBoost_1() {
    if (GridStack.Empty()) {
        RefuseBoost(1, true);
        CancelBoost();
        return;
    }
    SoundManager::Instance()->playEffect(SoundManager::ui_boost1click);
    // The undo takes a tap on any tile or cell, so all the cells are marked, empty ones too.
    for (eCell& c : cells) SetActive(c.Effect_ClickArea, true);
    ShowBoostPanel(Boost::Boost_1, "itemdesc1", "item1");
}

// Removing a single tile needs at least two on the board, otherwise the tap would leave it empty.
void MetroGame::CheckBoost_2() {
    if (getCurrentTiles() <= 1) {
        RefuseBoost(2, true);
        gameState = GameStates::check;
        return;
    }
    SoundManager::Instance()->playEffect(SoundManager::ui_boost2Select);
    // Cells lie in one list, row after row: (1, 2) is entry 1 + 4 * 2 = 9. Empty cells stay
    // unmarked, since Progress_Boost wants a tile for this booster.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (grid[x][y] != 0)
                SetActive(cells[static_cast<size_t>(x + 4 * y)].Effect_ClickArea, true);
    ShowBoostPanel(Boost::Boost_2, "itemdesc2", "item2");
}

// A board of 2, 4 and 8 passes. One with just 2 and 4 has nothing large, one with just 8 and 16
// has nothing small, and both are refused.
void MetroGame::CheckBoost_3() {
    bool small = false, large = false;
    for (const auto& column : grid)
        for (int v : column) {
            small = small || v == 2 || v == 4;
            large = large || v > 4;
        }
    // Removing every 2 and 4 must remove something and must not empty the board.
    if (!small || !large) {
        SaveContinueData();
        gameState = GameStates::waitingForInput;
        RefuseBoost(3, true);
        return;
    }
    SoundManager::Instance()->playEffect(SoundManager::ui_boost3Select);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const eCell& c = cells[static_cast<size_t>(x + 4 * y)];
            // An empty cell holds 0, so it gets the other mark together with the large buildings.
            const bool removed = grid[x][y] == 2 || grid[x][y] == 4;
            SetActive(removed ? c.Effect_ClickArea : c.Effect_NonClickArea, true);
        }
    ShowBoostPanel(Boost::Boost_3, "itemdesc3", "item3");
}

// Marks the tiles that may be doubled. The comparison is strict because the booster must not make
// the goal building itself: with a goal of 2048, a 512 is offered and a 1024 is not.
void MetroGame::CheckBoost_4() {
    SoundManager::Instance()->playEffect(SoundManager::ui_boost4Select);
    const int goal = Goal();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (grid[x][y] == 0) continue;
            const eCell& c = cells[static_cast<size_t>(x + 4 * y)];
            SetActive(2 * grid[x][y] < goal ? c.Effect_ClickArea : c.Effect_NonClickArea, true);
        }
    ShowBoostPanel(Boost::Boost_4, "itemdesc4", "item4");
}

// What the finger is on, as the main camera sees it: a tile, a cell, or nothing. A press on
// the interface is never also a press on the board.
GameObject* MetroGame::GetClickLandTile() const {
    engine::Camera* camera = mainCamera.Get();
    if (!camera) return nullptr;
    const engine::Vector3 at = engine::Input::mousePosition();
    if (engine::EventSystem::IsPointerOverUI({at.x, at.y})) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(at), hit) || !hit.gameObject)
        return nullptr;
    // The ray's hit is judged by its tag alone, so an object with neither tag counts as no target,
    // whatever lies behind it.
    return hit.gameObject->CompareTag("Tile") || hit.gameObject->CompareTag("LandCell")
               ? hit.gameObject
               : nullptr;
}

// Aiming and using the selected booster with a tap on the board.
void MetroGame::Progress_Boost() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    GameObject* hit = GetClickLandTile();
    if (!hit) return;
    // The booster's board, its stock and what the check after it finds are one turn; the
    // check ends it, or it ends here when the tap used nothing.
    BeginStoreTurn();
    if (!UseBoost(hit)) EndStoreTurn();
}

bool MetroGame::UseBoost(GameObject* hit) {
    BoosterManager* boosters = BoosterManager::Instance();
    const Boost kind = boosters->currentBoostType;
    switch (kind) {
        case Boost::Boost_1:
            OffAllBoostEffect();
            if (GameObject* flash = mEffect_Item1.Get()) {
                flash->SetActive(false);
                if (auto* effect = flash->GetComponent<HideEffect>()) effect->Show();
            }
            SetGridPrevTurn();
            boosters->SetBoostEnd();
            SlideOutBoostPanel();
            break;
        case Boost::Boost_2: {
            LandTile* land = hit->CompareTag("Tile") ? hit->GetComponent<LandTile>() : nullptr;
            if (!land) return false;
            const int x = static_cast<int>(land->iX), y = static_cast<int>(land->iY);
            OffAllBoostEffect();
            SaveCurrentGrid();
            grid[x][y] = 0;
            bgrid[x][y] = false;
            ReturnTile(hit);
            PlayEffect(EffectManager::tile_destroysingle,
                       transform()->TransformPoint(CellPosition(x, y)), nullptr);
            boosters->SetBoostEnd();
            SlideOutBoostPanel();
            break;
        }
        case Boost::Boost_3:
            SoundManager::Instance()->playEffect(SoundManager::ui_boost3destroy);
            SaveCurrentGrid();
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    if (grid[x][y] >= 1 && grid[x][y] <= 4) {
                        grid[x][y] = 0;
                        PlayEffect(EffectManager::tile_destroy,
                                   transform()->TransformPoint(CellPosition(x, y)), nullptr);
                    }
            OffAllBoostEffect();
            showTheGrid();
            boosters->SetBoostEnd();
            SlideOutBoostPanel();
            break;
        case Boost::Boost_4: {
            LandTile* land = hit->CompareTag("Tile") ? hit->GetComponent<LandTile>() : nullptr;
            if (!land) return false;
            const int doubled = 2 * land->value;
            if (doubled == Goal()) {
                CancelBoost();
                RefuseBoost(4, false);
                return false;
            }
            const int x = static_cast<int>(land->iX), y = static_cast<int>(land->iY);
            OffAllBoostEffect();
            boosters->SetBoostEnd();
            SlideOutBoostPanel();
            SaveCurrentGrid();
            ReturnTile(hit);
            generateTile(x, y, doubled, true);
            if (!mListTile.empty())
                if (GameObject* made = mListTile.back().Get())
                    PlayEffect(EffectManager::item4Effect, made->transform()->position(), made);
            break;
        }
        case Boost::End:
            return false;
    }
    gameState = GameStates::check;
    boosters->AddBoostCount(kind, -1);
    RefreshBoostUI();
    return true;
}

// Drops the selection, its marks and its panel. OnClick_Boost also calls it before a new choice,
// so it has to work when nothing is selected.
void MetroGame::CancelBoost() {
    BoosterManager::Instance()->SetBoostEnd();
    OffAllBoostEffect();
    Close_BoostPopup();
    // A move still being played out ends by itself, and a cleared level stays cleared: its
    // board is no unfinished game to store.
    if (TurnInProgress() || gameState == GameStates::clear) return;
    SaveContinueData();
    gameState = GameStates::waitingForInput;
}

// Undo: the board of the last snapshot, its tiles growing in. The score stays.
void MetroGame::SetGridPrevTurn() {
    // Pop removes the snapshot, so a second undo goes one board further back. With an empty stack
    // the present board is left alone.
    std::optional<Grid> previous = GridStack.Pop();
    if (!previous) return;
    // The old tiles must go before the snapshot's tiles are made, or two would share a cell.
    resetGrid();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if ((*previous)[x][y] != 0) generateTile(x, y, (*previous)[x][y], false);
}

// The start booster: the first tile of the new game becomes a building of half the goal.
void MetroGame::ApplyStartBoost() {
    // SetUpGame stores this tile when it starts a new game. Without it, or without its LandTile,
    // nothing is upgraded.
    GameObject* first = boostObject.Get();
    LandTile* land = first ? first->GetComponent<LandTile>() : nullptr;
    if (!land) return;
    const int x = static_cast<int>(land->iX), y = static_cast<int>(land->iY);
    ReturnTile(first);
    // A goal of 2048 gives a 1024 here, so one merge with a second 1024 reaches the goal.
    GameObject* made = generateTileReturn(x, y, Goal() / 2);
    if (made) PlayEffect(EffectManager::item4Effect, made->transform()->position(), made);
    // Paid for with an advertisement: the upgraded board is kept at once.
    SaveContinueData();
}
