/*
 * Makes popups on demand, keeps them by kind in mPopUpList and tracks the open ones in mUIStack,
 * whose last entry is in front. Opening finds or creates the popup, initialises it, pushes it and
 * then opens it; closing pops the top and turns the dimming layer off once the stack is empty.
 * Init has to find or build the popup root first, because CreatePopup makes nothing without a
 * parent. Update polls the back key, which closes the top popup or, with none open, acts according
 * to the scene. The driver hooks read the same list and stack.
 */
#include "app/UIManager.h"

#include <array>
#include <cstdio>

#include "app/MsgPopUp.h"
#include "app/SceneHandler.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "progression/BoosterManager.h"
#include "services/AdmobManager.h"

TILERISE_COMPONENT(UIManager);

namespace {

struct PopupKind {
    std::string_view name;
    std::string_view templatePath;
};

// Indexed directly by ePopupType, so the rows must stay in enum order: Pause is 8 and has to be
// the ninth row. A new kind needs its row at the matching place. Kinds with an empty path, such as
// Boost, cannot be created by CreatePopup.
constexpr std::array<PopupKind, UIManager::End + 1> kKinds = {{
    {"None", ""},
    {"Msg", "Prefabs/UI_prefabs/PopUp_Msg"},
    {"MsgInGame", "Prefabs/UI_prefabs/Popup_MsgIngame"},
    {"Exit", "Prefabs/UI_prefabs/ExitPopUp"},
    {"StageSelect", "Prefabs/UI_prefabs/Popup_Select"},
    {"Shop", "Prefabs/UI_prefabs/Popup_Shop"},
    {"Boost", ""},
    {"Select", ""},
    {"Pause", "Prefabs/UI_prefabs/PopUp_Pause"},
    {"GameOver", "Prefabs/UI_prefabs/Popup_Gameover"},
    {"Warning", "Prefabs/UI_prefabs/Popup_Warning"},
    {"Victory", "Prefabs/UI_prefabs/Popup_Victory"},
    {"StartBoost", "Prefabs/UI_prefabs/Popup_ADS"},
    {"ScreenShot", "Prefabs/UI_prefabs/Popup_screenshot"},
    {"Gallery", "Prefabs/UI_prefabs/Popup_Gallery"},
    {"UnlockModePopUp", "Prefabs/UI_prefabs/Popup_UnlockMode"},
    {"UnlockThemePopUp", "Prefabs/UI_prefabs/Popup_UnlockTheme"},
    {"Delivery", "Prefabs/UI_prefabs/Popup_Delivery"},
    {"DeliveryTruck", "Prefabs/UI_prefabs/Popup_DeliveryTruck"},
    {"Reward", "Prefabs/UI_prefabs/Popup_Reward"},
    {"ZoomIn", "Prefabs/UI_prefabs/Popup_Zoomin"},
    {"Loading", "Prefabs/UI_prefabs/Popup_Loading"},
    {"Description", "Prefabs/UI_prefabs/Popup_Descriotion_new"},
    {"Setting", "Prefabs/UI_prefabs/Popup_Setting"},
    {"Language", "Prefabs/UI_prefabs/Popup_language"},
    {"Mission", "Prefabs/UI_prefabs/Popup_Mission"},
    {"Review", "Prefabs/UI_prefabs/Popup_Review"},
    {"End", ""},
}};

const std::string& ActiveSceneName() { return engine::SceneManager::GetActiveScene()->name(); }

// The driver reads the stack by kind name and reaches a popup as "popup:KIND/child/path".
// Neither makes the manager: before the first scene change there are no popups to report.
[[maybe_unused]] const bool kDriverBound = [] {
    // The initialiser of this constant does the registering, before any manager need exist. That
    // is why the hooks read sInstance when called and answer an empty array or null if it is not
    // set.
    engine::Driver::AddStateField("popups", []() -> std::optional<nlohmann::json> {
        UIManager* ui = UIManager::sInstance.Get();
        return ui ? nlohmann::json(ui->OpenPopupNames()) : nlohmann::json::array();
    });
    engine::Driver::AddPathResolver("popup", [](std::string_view key) -> engine::GameObject* {
        UIManager* ui = UIManager::sInstance.Get();
        const std::optional<UIManager::ePopupType> type = UIManager::PopupTypeFromName(key);
        if (!ui || !type) return nullptr;
        auto it = ui->PopUpList().find(*type);
        PopUpBase* popup = it == ui->PopUpList().end() ? nullptr : it->second.Get();
        return popup ? popup->gameObject() : nullptr;
    });
    return true;
}();

}  // namespace

// End has a row of its own, so the upper bound is inclusive: 27 gives "End", while -1 and 28 give
// an empty view.
std::string_view UIManager::PopupTypeName(int type) {
    return type >= 0 && type <= End ? kKinds[static_cast<size_t>(type)].name : std::string_view{};
}

// The row number is the enum value, so "Pause" is found at index 8 and returned as Pause. The
// match is exact, including case.
std::optional<UIManager::ePopupType> UIManager::PopupTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].name == name) return static_cast<ePopupType>(i);
    return std::nullopt;
}

std::string_view UIManager::PopupTemplatePath(int type) {
    return type >= 0 && type <= End ? kKinds[static_cast<size_t>(type)].templatePath
                                    : std::string_view{};
}

bool UIManager::HasPopupTemplate(int type) {
    const std::string_view path = PopupTemplatePath(type);
    return !path.empty() && engine::Resources::ResolveFile(std::string(path)).has_value();
}

void UIManager::Awake() { engine::Application::targetFrameRate = 60; }

void UIManager::Init() {
    engine::Transform* root = transform()->Find("PopupRoot");
    if (!root) {
        engine::GameObject* made = engine::Instantiate(
            engine::Resources::LoadTemplate("Prefabs/UI_prefabs/PopupRoot"), transform());
        if (made) {
            // The lookup at the top of Init goes by this name, so a repeated Init finds this root
            // instead of making a second one.
            made->set_name("PopupRoot");
            made->transform()->localScale = engine::Vector3::one();
            made->transform()->localPosition = engine::Vector3::zero();
            root = made->transform();
        }
    }
    if (root) {
        mPopupRoot = root->gameObject();
        if (engine::Transform* parent = root->Find("Popup Canvas/Popup"))
            mPopupParent = parent->gameObject();
        if (engine::Transform* fade = root->Find("Popup Canvas/BlackBG")) {
            mPopupFade = fade->gameObject();
            imgFade = fade->gameObject()->GetComponent<engine::Image>();
        }
        if (engine::Transform* camera = root->Find("Popup Camera"))
            PopupCamera = camera->gameObject()->GetComponent<engine::Camera>();
    }
    mPopUpList.clear();
    mUIStack.clear();
    ManagerBase::Init();
}

void UIManager::Update() { OnBackKey(); }

// Looks at the dimming layer and not at the stack: a popup opened without a fade over an undimmed
// screen does not count.
bool UIManager::bPopupOpen() const {
    engine::GameObject* fade = mPopupFade.Get();
    return fade && fade->activeSelf();
}

// Returns nothing; callers look in mPopUpList again afterwards, and a missing entry there means
// the popup could not be made.
void UIManager::CreatePopup(ePopupType _type) {
    const std::string_view path = PopupTemplatePath(_type);
    engine::GameObject* parent = mPopupParent.Get();
    // Without a parent under the persistent root a popup would die with the scene.
    if (path.empty() || !parent) return;
    if (_type == StageSelect) AdmobManager::Instance()->HideBannerAD();
    const engine::Template* tmpl = engine::Resources::LoadTemplate(std::string(path));
    engine::GameObject* made = engine::Instantiate(tmpl, parent->transform());
    if (!made) return;
    PopUpBase* popup = made->GetComponent<PopUpBase>();
    if (!popup) {
        engine::LogError("popup template {}: no popup component on its root",
                         std::string(path).c_str());
        // Without a popup component the copy could be neither registered nor closed, so it must
        // not stay under the popup parent.
        engine::Destroy(made);
        return;
    }
    AddPopUpUI(_type, popup);
}

void UIManager::OpenPopup(ePopupType _type, bool _bFadeOn) {
    // A repeated request for the popup already in front is dropped, so a double tap does not push
    // it twice.
    if (CheckCurrentPopUpFocus(_type)) return;
    auto it = mPopUpList.find(_type);
    if (it == mPopUpList.end() || !it->second) {
        CreatePopup(_type);
        it = mPopUpList.find(_type);
        if (it == mPopUpList.end() || !it->second) return;
    }
    PopUpBase* popup = it->second.Get();
    // Init runs on every opening, so a popup has to guard its one-time setup itself, as
    // SettingPopUp does with bInit. The push comes before Open so that code run by Open already
    // finds this popup on top.
    popup->Init();
    PushPopUpUI(popup);
    popup->Open();
    // Popups are kept under one parent in the order they were made. If A was made before B,
    // reopening A must move it to the end to put it in front.
    popup->transform()->SetAsLastSibling();

    engine::GameObject* fade = mPopupFade.Get();
    // The alpha is chosen only when the layer is switched on. A popup opened over a dimmed one
    // keeps the existing value, for example 148/255, about 0.58.
    if (_bFadeOn && fade && !fade->activeSelf()) {
        if (engine::Image* img = imgFade.Get())
            img->color.a = _type == ScreenShot ? kFadeAlphaScreenShot : kFadeAlpha;
        fade->SetActive(true);
    }
}

// First of three steps: prepare, fill in the text and callbacks, then ShowMsgPopup. Init runs here
// so that the popup is set up before it is filled. The cast gives null if the popup registered as
// Msg is of another class, and the callers then do nothing.
MsgPopUp* UIManager::PrepareMsgPopup() {
    auto it = mPopUpList.find(Msg);
    if (it == mPopUpList.end() || !it->second) CreatePopup(Msg);
    it = mPopUpList.find(Msg);
    auto* popup = it == mPopUpList.end() ? nullptr : dynamic_cast<MsgPopUp*>(it->second.Get());
    if (popup) popup->Init();
    return popup;
}

void UIManager::ShowMsgPopup(MsgPopUp* popup) {
    PushPopUpUI(popup);
    popup->Open();
    if (engine::GameObject* fade = mPopupFade.Get(); fade && !fade->activeSelf())
        fade->SetActive(true);
}

void UIManager::OpenMsgPopup_TwoBtn(const std::string& _msgKey, std::function<void()> _callBack) {
    if (MsgPopUp* popup = PrepareMsgPopup()) {
        popup->SettingMsgPopUp_TwoBtn(_msgKey, std::move(_callBack));
        ShowMsgPopup(popup);
    }
}

void UIManager::OpenMsgPopup_TwoBtn(const std::string& _msgKey, std::function<void()> _okCB,
                                    std::function<void()> _cancelCB) {
    if (MsgPopUp* popup = PrepareMsgPopup()) {
        popup->SettingMsgPopUp_TwoBtn(_msgKey, std::move(_okCB), std::move(_cancelCB));
        ShowMsgPopup(popup);
    }
}

void UIManager::OpenMsgPopup_OneBtn(const std::string& _msgKey) {
    if (MsgPopUp* popup = PrepareMsgPopup()) {
        popup->SettingMsgPopUp_OneBtn(_msgKey);
        ShowMsgPopup(popup);
    }
}

// The entry is popped before Close runs, because Close may open another popup. With only a
// screenshot open, the stack empties, the dim goes off, and Close reopens the result popup, which
// sets the normal alpha and dims again. The last check then sees a stack that is not empty and
// leaves the dim on. An entry whose popup has been destroyed is still removed.
void UIManager::ClosePopupUI() {
    if (mUIStack.empty()) return;
    engine::Ref<PopUpBase> top = mUIStack.back();
    mUIStack.pop_back();
    engine::GameObject* fade = mPopupFade.Get();
    // The screenshot popup's close reopens the result popup: its near-clear dim goes down
    // first, so that the result popup dims as it did the first time.
    PopUpBase* popup = top.Get();
    if (popup && popup->PopupType == ScreenShot && mUIStack.empty() && fade) fade->SetActive(false);
    if (popup) popup->Close();
    if (mUIStack.empty() && fade) fade->SetActive(false);
}

PopUpBase* UIManager::PeekPopUpUI() const {
    return mUIStack.empty() ? nullptr : mUIStack.back().Get();
}

// Compares the PopupType the popup carries, which SettingPopUp sets in its Init, so a popup has to
// be initialised before it can match its kind.
bool UIManager::CheckCurrentPopUpFocus(ePopupType _type) const {
    const PopUpBase* top = PeekPopUpUI();
    return top && top->PopupType == _type;
}

// The first living popup of a kind keeps its place; only a missing or emptied entry is filled. So
// the second registration, from a popup's own Init after CreatePopup has added it, changes
// nothing.
void UIManager::AddPopUpUI(ePopupType _type, PopUpBase* _popup) {
    auto it = mPopUpList.find(_type);
    if (it == mPopUpList.end() || !it->second) mPopUpList[_type] = _popup;
}

void UIManager::PushPopUpUI(PopUpBase* _popup) { mUIStack.emplace_back(_popup); }

// The order of the checks is the priority: nothing on the title or while disabled, then an active
// interstitial ad, then the top popup, and only then the scene's own action. The ad manager is
// read through sInstance so that a key press does not create it.
void UIManager::OnBackKey() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    const std::string& scene = ActiveSceneName();
    if (scene == "title" || bDisableBackKey) return;
    // A full-screen ad takes the back key itself: it closes the ad, nothing behind it.
    if (const AdmobManager* ads = AdmobManager::sInstance.Get(); ads && ads->isActiveInterstitialAd)
        return;
    if (!mUIStack.empty()) {
        ClosePopupUI();
        return;
    }
    if (scene == "main") {
        OpenPopup(Exit, true);
    } else if (scene == "game") {
        BoosterManager* boosters = BoosterManager::Instance();
        // End here means that no booster is in use, and the key pauses the game. Otherwise the
        // press cancels the booster and opens no pause popup.
        if (boosters->currentBoostType == BoosterManager::End) {
            OpenPopup(Pause, true);
            return;
        }
        boosters->SetBoostEnd();
        if (MetroGame* board = SceneHandler::Instance()->metroGame()) {
            board->OffAllBoostEffect();
            board->Close_BoostPopup();
        }
    }
}

std::vector<std::string> UIManager::OpenPopupNames() const {
    std::vector<std::string> names;
    for (const engine::Ref<PopUpBase>& entry : mUIStack) {
        const PopUpBase* popup = entry.Get();
        int type = popup ? popup->PopupType : None;
        // The kind a popup is registered under wins over its own PopupType, which serves only as
        // the fallback. A destroyed popup is listed as "None", so the names still match the stack
        // entry for entry.
        for (const auto& [kind, registered] : mPopUpList)
            if (popup && registered.Get() == popup) type = kind;
        names.emplace_back(PopupTypeName(type));
    }
    return names;
}
