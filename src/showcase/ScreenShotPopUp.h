// The screenshot popup: the city seen through a free camera, photographed and shared.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PopUpBase.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Capture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// A player proud of a city wants a picture of it, not of the game's buttons. While this
// popup is open the interface and the building numbers are gone and the board is seen
// through the zoom camera of "CamObject": one finger pans it, two pinch it, the arrow
// buttons turn it by quarter turns and the centre button brings it back. The shutter hides
// the popup's own controls for the one frame the capture facility reads, then shows the
// picture in a result view from which it is shared. Closing gives the normal view back and
// leads on to the victory or game-over result when the game had ended.
class ScreenShotPopUp : public PopUpBase {
public:
    static constexpr float DRAG_RANGE = 10;
    // A single-finger step longer than this is a new touch far away, not a drag.
    static constexpr float kJumpPixels = 50;
    static constexpr float kPinchFactor = -0.5f;
    static constexpr float kMinSize = 20, kMaxSize = 140;
    // Orthographic size per wheel notch (away from the player zooms in).
    static constexpr float kWheelSize = 8;
    static constexpr float kTurnSeconds = 0.5f;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::GameObject> zoomObject;
    engine::Ref<engine::Camera> zoomCamera;
    engine::Ref<engine::AudioListener> zoomListener;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::AudioListener> mainListener;
    engine::Ref<engine::GameObject> resultObject;
    engine::Ref<engine::Image> capturedImage;
    std::shared_ptr<engine::Sprite> capturedSpriteBackup;
    engine::Ref<engine::GameObject> captureSpace;
    engine::Ref<engine::Capture> screenshotManager;
    engine::Ref<engine::GameObject> uiCanvasObject;
    engine::Vector3 originalPos;
    bool isTweening = false;
    int touchCount = 0;
    engine::Vector3 currentPos;
    engine::Vector3 prevPos;
    engine::Vector3 touch2;
    engine::Vector3 result;
    float currentZoomMagnitude = 0;
    float prevZoomMagnitude = 0;
    float magnitude = 0;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;
    void Update() override;
    void OnDestroy() override;
    void Properties(engine::PropertyVisitor& v) override;

    void OnClickShutter();
    void OnClickShare();
    void OnClickResultClose();
    void OnClickRight();
    void OnClickLeft();
    void OnClickCenter();
    void OnClickClose();
    void OnCaptureBegin();
    void OnCaptureEnd();
    void EndTween();

    // One frame of fingers (screen pixels): one pans the zoom object, two pinch the camera.
    void TouchStep(const std::vector<engine::Vector2>& touches);
    // Wheel notches from a desktop mouse: the pinch's zoom.
    void WheelStep(float notches);

private:
    void Turn(float degrees);
    void ClampSize();
    // Whether Init found the scene's objects at the last opening.
    bool SetUp() const;

    std::string resultPath_ = "Result";
    std::string capturedImagePath_ = "Result/Frame/Image";
    std::string captureSpacePath_ = "CaptureSpace";
    bool subscribed_ = false;
    // Where the running turn or re-centring ends.
    std::optional<engine::Vector3> turnEnd_, centreEnd_;
};
