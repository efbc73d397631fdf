/*
 * Turns the board into a view to be photographed. SettingPopup trades the main camera for the lens
 * under CamObject, hides the canvas and the tile numbers and subscribes to the Capture;
 * CloseCallback puts this back and opens the result popup if the game has ended. In between,
 * Update pans and zooms, the buttons turn and re-centre CamObject with tweens that EndTween
 * finishes, and the shutter starts a capture whose callbacks hide the controls and then show the
 * picture.
 */
#include "showcase/ScreenShotPopUp.h"

#include <algorithm>
#include <cmath>

#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/sdk/Share.h"
#include "engine/tween/Tween.h"
#include "services/AdmobManager.h"
#include "showcase/Fingers.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(ScreenShotPopUp);

namespace {

// May be null; both callers test it before they touch the board.
MetroGame* Board() { return SceneHandler::Instance()->metroGame(); }

void SetEnabled(engine::Component* c, bool on) {
    if (c) c->set_enabled(on);
}

}  // namespace

void ScreenShotPopUp::Properties(engine::PropertyVisitor& v) {
    PopUpBase::Properties(v);
    // Init also builds the button names from these paths, so they have to be set before it runs.
    v("resultObject", resultPath_);
    v("capturedImage", capturedImagePath_);
    v("captureSpace", captureSpacePath_);
}

void ScreenShotPopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::ScreenShot;
    UIManager::Instance()->AddPopUpUI(UIManager::ScreenShot, this);
    gameObject()->SetActive(false);
    // Read once, before the popup can pan: this is the place the centre button returns to.
    if (engine::GameObject* cam = engine::GameObject::Find("CamObject"))
        originalPos = cam->transform()->localPosition;
    txtTitle = FindChild<engine::Text>("Top/Name");
    txtDesc = FindChild<engine::Text>("Top/Desc");
    resultObject = FindChild(resultPath_);
    capturedImage = FindChild<engine::Image>(capturedImagePath_);
    captureSpace = FindChild(captureSpacePath_);
    OnClick(captureSpacePath_ + "/btn_shutter", [this] { OnClickShutter(); });
    OnClick(captureSpacePath_ + "/btn_left", [this] { OnClickLeft(); });
    OnClick(captureSpacePath_ + "/btn_right", [this] { OnClickRight(); });
    OnClick(captureSpacePath_ + "/btn_center", [this] { OnClickCenter(); });
    OnClick(captureSpacePath_ + "/btn_close", [this] { OnClickClose(); });
    OnClick(resultPath_ + "/btn_share", [this] { OnClickShare(); });
    OnClick(resultPath_ + "/btn_close", [this] { OnClickResultClose(); });
    Show(resultObject.Get(), false);
}

// The cameras are swapped only as a whole. With a part missing, opening leaves the main camera on
// and closing has nothing to undo.
bool ScreenShotPopUp::SetUp() const { return zoomObject && zoomCamera && mainCamera; }

void ScreenShotPopUp::SettingPopup() {
    if (!bInit) return;
    LanguageManager* text = LanguageManager::Instance();
    SetText(txtTitle.Get(), text->GetMsg("screenshot"));
    SetText(txtDesc.Get(), text->GetMsg("capturedesc"));

    // Looked up anew at each opening, because these objects belong to the scene. The members are
    // cleared first, so a failed lookup leaves null and not a part found earlier.
    zoomObject = engine::GameObject::Find("CamObject");
    zoomCamera = nullptr;
    zoomListener = nullptr;
    if (engine::GameObject* cam = zoomObject.Get(); cam && cam->transform()->childCount() > 0) {
        engine::GameObject* lens = cam->transform()->GetChild(0)->gameObject();
        zoomCamera = lens->GetComponent<engine::Camera>();
        zoomListener = lens->GetComponent<engine::AudioListener>();
    }
    mainCamera = engine::Camera::main();
    mainListener = mainCamera ? mainCamera->GetComponent<engine::AudioListener>() : nullptr;
    screenshotManager = nullptr;
    if (engine::GameObject* manager = engine::GameObject::Find("ScreenShotManager"))
        screenshotManager = manager->GetComponentInChildren<engine::Capture>();
    uiCanvasObject = engine::GameObject::Find("Canvas");

    if (SetUp()) {
        SetEnabled(zoomCamera.Get(), true);
        SetEnabled(zoomListener.Get(), true);
        // Starts at the board's own zoom, so the size does not jump when the cameras change
        // places.
        zoomCamera->orthographicSize = mainCamera->orthographicSize;
        SetEnabled(mainCamera.Get(), false);
        SetEnabled(mainListener.Get(), false);
    }
    if (engine::GameObject* canvas = uiCanvasObject.Get()) canvas->SetActive(false);
    // Numbers that are already hidden are left alone here and, by the same test, in CloseCallback,
    // so closing does not bring them back.
    if (MetroGame* board = Board(); board && !board->isHideNumber) board->DisableNumber(false);
    prevZoomMagnitude = 0;

    // subscribed_ keeps the callbacks from being added twice if the popup is set up again without
    // a close.
    if (engine::Capture* capture = screenshotManager.Get(); capture && !subscribed_) {
        capture->SubscribeBegin(this, [this] { OnCaptureBegin(); });
        capture->SubscribeEnd(this, [this] { OnCaptureEnd(); });
        subscribed_ = true;
    }
}

void ScreenShotPopUp::CloseCallback() {
    if (SetUp()) {
        SetEnabled(zoomCamera.Get(), false);
        SetEnabled(zoomListener.Get(), false);
        SetEnabled(mainCamera.Get(), true);
        SetEnabled(mainListener.Get(), true);
    }
    if (engine::GameObject* canvas = uiCanvasObject.Get()) canvas->SetActive(true);
    // The banner came back while the top bar was hidden and out of reach: move it down now.
    if (AdmobManager* ads = AdmobManager::sInstance.Get()) ads->TopUiRefresh();
    MetroGame* board = Board();
    if (board && !board->isHideNumber) board->EnableNumber(false);
    Show(resultObject.Get(), false);
    // A capture still running would hide the controls of the next opening.
    Show(captureSpace.Get(), true);
    Show(FindChild("Top"), true);
    // A capture still running then no longer reaches OnCaptureEnd, which would open the result
    // panel after the popup has closed.
    if (engine::Capture* capture = screenshotManager.Get()) capture->Unsubscribe(this);
    subscribed_ = false;

    // Comes last, so that the result popup opens when cameras and canvas are back. A game still in
    // play opens nothing.
    if (!board) return;
    if (board->gameState == MetroGame::GameStates::clear)
        UIManager::Instance()->OpenPopup(UIManager::Victory, true);
    else if (board->gameState == MetroGame::GameStates::over)
        UIManager::Instance()->OpenPopup(UIManager::GameOver, true);
}

void ScreenShotPopUp::OnDestroy() {
    // The callbacks hold a pointer to this popup and must not outlive it, even if it is destroyed
    // while open.
    if (engine::Capture* capture = screenshotManager.Get()) capture->Unsubscribe(this);
}

// Capture.

void ScreenShotPopUp::OnClickShutter() {
    engine::Capture* capture = screenshotManager.Get();
    const engine::GameObject* view = resultObject.Get();
    // Refused while a capture runs and while the result panel is up; OnClickResultClose hides the
    // panel and so frees the shutter.
    if (!capture || capture->isCapturing() || (view && view->activeSelf())) return;
    capture->StartCapture();
}

// The title bar is the popup's too: it leaves the picture with the controls.
void ScreenShotPopUp::OnCaptureBegin() {
    Show(captureSpace.Get(), false);
    Show(FindChild("Top"), false);
}

void ScreenShotPopUp::OnCaptureEnd() {
    // The controls return before the texture is tested, so a failed capture still leaves a popup
    // that can be used and closed.
    Show(captureSpace.Get(), true);
    Show(FindChild("Top"), true);
    const engine::Capture* capture = screenshotManager.Get();
    // A renderer that drew nothing leaves nothing to show or share.
    if (!capture || !capture->capturedTexture()) return;
    const std::shared_ptr<engine::Texture>& texture = capture->capturedTexture();
    auto sprite =
        std::make_shared<engine::Sprite>("ScreenShot", texture,
                                         engine::Rect{0, 0, static_cast<float>(texture->width()),
                                                      static_cast<float>(texture->height())},
                                         engine::Sprite::Border{}, engine::Vector2{0, 0});
    if (engine::Image* image = capturedImage.Get()) image->set_overrideSprite(sprite);
    texture->MarkDirty();
    Show(resultObject.Get(), true);
}

void ScreenShotPopUp::OnClickShare() {
    const engine::Capture* capture = screenshotManager.Get();
    if (!capture || !capture->capturedTexture()) return;
    engine::Share::Request request;
    request.fileName = "ScreenShot";
    request.jpegQuality = 70;
    engine::Share::ShareImage(capture->capturedTexture(), request);
}

void ScreenShotPopUp::OnClickResultClose() { Show(resultObject.Get(), false); }

void ScreenShotPopUp::OnClickClose() { UIManager::Instance()->ClosePopupUI(); }

// Turning and re-centring.

void ScreenShotPopUp::Turn(float degrees) {
    // A tap during a movement is dropped: its target would be worked out from an angle in
    // mid-turn, and the view would end off the quarter.
    if (isTweening || !zoomObject) return;
    engine::Transform* t = zoomObject->transform();
    // A right turn from 45 degrees is to end at 135. The target is noted before the tween changes
    // the angle, and centreEnd_ is cleared so that EndTween leaves the position alone.
    turnEnd_ = t->localEulerAngles() + engine::Vector3{0, degrees, 0};
    centreEnd_.reset();
    engine::Tween::RotateAdd(zoomObject.Get(), {0, degrees, 0}, kTurnSeconds);
    Invoke([this] { EndTween(); }, kTurnSeconds);
    isTweening = true;
}

void ScreenShotPopUp::OnClickRight() { Turn(90); }
void ScreenShotPopUp::OnClickLeft() { Turn(-90); }

void ScreenShotPopUp::OnClickCenter() {
    if (isTweening || !zoomObject) return;
    // Only the position goes home; the zoom stays, and so does the angle, apart from EndTween's
    // rounding.
    centreEnd_ = originalPos;
    turnEnd_.reset();
    engine::Tween::MoveLocal(zoomObject.Get(), originalPos, kTurnSeconds);
    Invoke([this] { EndTween(); }, kTurnSeconds);
    isTweening = true;
}

void ScreenShotPopUp::EndTween() {
    if (engine::GameObject* cam = zoomObject.Get()) {
        engine::Transform* t = cam->transform();
        // The movement may have a last step to go in this frame: it ends where it was going,
        // so the snap below is the last word on the angle.
        engine::Tween::Cancel(cam);
        if (turnEnd_) t->set_localEulerAngles(*turnEnd_);
        if (centreEnd_) t->localPosition = *centreEnd_;
        engine::Vector3 euler = t->localEulerAngles();
        // An angle of 89.9998 becomes 90, so small errors do not add up over many turns.
        euler.y = std::round(euler.y);
        t->set_localEulerAngles(euler);
    }
    turnEnd_.reset();
    centreEnd_.reset();
    isTweening = false;
}

// Fingers.

void ScreenShotPopUp::Update() {
    // What another popup covers takes no fingers.
    const UIManager* ui = UIManager::sInstance.Get();
    if (!ui || !ui->CheckCurrentPopUpFocus(UIManager::ScreenShot)) return;
    std::vector<engine::Vector2> fingers = showcase::CurrentFingers();
    // A right-drag pans like one finger.
    if (fingers.empty() && engine::Input::GetMouseButton(1)) {
        const engine::Vector3 p = engine::Input::mousePosition();
        fingers.push_back({p.x, p.y});
    }
    TouchStep(fingers);
    WheelStep(engine::Input::mouseScrollDelta());
}

void ScreenShotPopUp::TouchStep(const std::vector<engine::Vector2>& touches) {
    touchCount = static_cast<int>(touches.size());
    if (touchCount == 0) {
        // The next pinch then has no earlier distance, and its first frame only records one.
        prevZoomMagnitude = 0;
        return;
    }
    currentPos = {touches[0].x, touches[0].y, 0};
    if (touchCount == 1) {
        result = currentPos - prevPos;
        magnitude = result.magnitude();
        // Stored before the test below, so a finger put down far from the last one costs a single
        // frame: the long step is ignored and the next is measured from the new place.
        prevPos = currentPos;
        if (magnitude > kJumpPixels || magnitude == 0) return;
        const engine::Vector3 n = result.normalized();
        // A drag straight right, n = (1, 0), becomes (-1, -0.5) and, at length 1 again, about
        // (-0.89, -0.45); one straight up stays (0, 1). The direction has length 1, so the
        // distance depends only on the pixels moved.
        result = engine::Vector3{-n.x, n.y - 0.5f * n.x, n.z}.normalized();
        if (engine::GameObject* cam = zoomObject.Get()) {
            engine::Transform* t = cam->transform();
            // CamObject's own axes turn with the view, so a drag keeps its meaning on the screen
            // after a quarter turn.
            t->localPosition = t->localPosition + t->right() * (-result.x) * magnitude / DRAG_RANGE;
            t->localPosition = t->localPosition + t->up() * (-result.y) * magnitude / DRAG_RANGE;
        }
    } else if (touchCount == 2) {
        currentZoomMagnitude = engine::Vector2::Distance(touches[0], touches[1]);
        if (engine::Camera* camera = zoomCamera.Get(); camera && prevZoomMagnitude != 0)
            camera->orthographicSize += (currentZoomMagnitude - prevZoomMagnitude) * kPinchFactor;
        prevZoomMagnitude = currentZoomMagnitude;
        ClampSize();
    }
}

void ScreenShotPopUp::WheelStep(float notches) {
    engine::Camera* camera = zoomCamera.Get();
    if (!camera || notches == 0) return;
    // A positive notch shrinks the size and so zooms in; the clamp follows at once, so a fast
    // wheel stops at the limit.
    camera->orthographicSize -= notches * kWheelSize;
    ClampSize();
}

void ScreenShotPopUp::ClampSize() {
    if (engine::Camera* camera = zoomCamera.Get())
        camera->orthographicSize = std::clamp(camera->orthographicSize, kMinSize, kMaxSize);
}
