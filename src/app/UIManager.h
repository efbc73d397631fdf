// The popup manager: every dialog's registry, the stack of open ones, the dimming layer
// behind them and the back key.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ManagerTemplate.h"
#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

class MsgPopUp;

// Dialogs open one above the other and close from the top, and the back key must always
// close the one in front before it does anything else; keeping the stack, the popups made
// so far and the dimming layer in one manager is what makes that order hold whoever opens
// a popup. Popups are made from their templates the first time they are asked for and kept
// for the rest of the run under the persistent popup root.
class UIManager : public ManagerTemplate<UIManager> {
public:
    enum ePopupType : int {
        None = 0,
        Msg = 1,
        MsgInGame = 2,
        Exit = 3,
        StageSelect = 4,
        Shop = 5,
        Boost = 6,
        Select = 7,
        Pause = 8,
        GameOver = 9,
        Warning = 10,
        Victory = 11,
        StartBoost = 12,
        ScreenShot = 13,
        Gallery = 14,
        UnlockModePopUp = 15,
        UnlockThemePopUp = 16,
        Delivery = 17,
        DeliveryTruck = 18,
        Reward = 19,
        ZoomIn = 20,
        Loading = 21,
        Description = 22,
        Setting = 23,
        Language = 24,
        Mission = 25,
        Review = 26,
        End = 27,
    };

    // The kind's name ("Pause"); empty for a value outside the table.
    static std::string_view PopupTypeName(int type);
    static std::optional<ePopupType> PopupTypeFromName(std::string_view name);
    // The template a kind is made from; empty for the kinds that have none.
    static std::string_view PopupTemplatePath(int type);
    // Whether the kind's template is among the asset files: a button that would open a
    // popup this build does not have is hidden rather than pressed into nothing.
    static bool HasPopupTemplate(int type);

    // The dimming layer's alpha: a screenshot keeps the city visible, everything else dims.
    static constexpr float kFadeAlpha = 148.0f / 255.0f;
    static constexpr float kFadeAlphaScreenShot = 1.0f / 255.0f;

    // The stage and building last chosen in the gallery, for the description popup.
    int selectStage = 0;
    int selectBuildValue = 0;
    // The popup root, the parent of the popups ("Popup Canvas/Popup"), the dimming layer
    // ("Popup Canvas/BlackBG") with its image, and the camera of "Popup Camera".
    engine::Ref<engine::GameObject> mPopupRoot;
    engine::Ref<engine::GameObject> mPopupParent;
    engine::Ref<engine::GameObject> mPopupFade;
    engine::Ref<engine::Image> imgFade;
    engine::Ref<engine::Camera> PopupCamera;
    // While set, the back key does nothing.
    bool bDisableBackKey = false;

    const std::map<ePopupType, engine::Ref<PopUpBase>>& PopUpList() const { return mPopUpList; }
    // Bottom first; the last one is in front.
    const std::vector<engine::Ref<PopUpBase>>& UIStack() const { return mUIStack; }
    // True while the dimming layer is on.
    bool bPopupOpen() const;

    void Awake() override;
    void Init() override;
    void Update() override;

    void OpenPopup(ePopupType _type, bool _bFadeOn);
    // The message popup: two buttons, _callBack on the confirming one.
    void OpenMsgPopup_TwoBtn(const std::string& _msgKey, std::function<void()> _callBack);
    void OpenMsgPopup_TwoBtn(const std::string& _msgKey, std::function<void()> _okCB,
                             std::function<void()> _cancelCB);
    void OpenMsgPopup_OneBtn(const std::string& _msgKey);
    void ClosePopupUI();
    PopUpBase* PeekPopUpUI() const;
    bool CheckCurrentPopUpFocus(ePopupType _type) const;
    void AddPopUpUI(ePopupType _type, PopUpBase* _popup);
    void PushPopUpUI(PopUpBase* _popup);
    void OnBackKey();

    // The kinds on the stack by name, bottom first.
    std::vector<std::string> OpenPopupNames() const;

private:
    void CreatePopup(ePopupType _type);
    // The message popup made and set up, ready to be filled; null without its template.
    MsgPopUp* PrepareMsgPopup();
    // Pushes and opens the filled message popup, dimming behind it.
    void ShowMsgPopup(MsgPopUp* popup);

    std::map<ePopupType, engine::Ref<PopUpBase>> mPopUpList;
    std::vector<engine::Ref<PopUpBase>> mUIStack;
};
