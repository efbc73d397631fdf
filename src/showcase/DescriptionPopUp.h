// The gallery's close look at one building: a 3D copy to turn and zoom, its story, its voice.
#pragma once

#include <string>
#include <vector>

#include "app/PopUpBase.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class PressArea;

// A building in the gallery is a small icon; this popup is where the player looks at it
// properly. A copy of the building stands on its own layer, seen only by the popup's camera,
// which draws it into a texture that the photo frame shows. One finger on the picture turns
// the building; two fingers zoom the camera and pan it (on a desktop: left-drag, the wheel
// and right-drag). Goal buildings have a narration, played by the voice button on the
// description channel so that it is heard even with effects muted. The copy lives only
// while the popup is open.
class DescriptionPopUp : public PopUpBase {
public:
    // The render texture the camera draws into and the photo frame shows.
    static constexpr const char* kViewTexture = "description view";
    static constexpr int kViewPixels = 640;
    // The layer the copy is put on: no scene camera draws it.
    static constexpr int kShowcaseLayer = 8;
    // The copy's largest side, in world units: most of the frame at the camera's first size.
    static constexpr float kFitUnits = 6.5f;
    static constexpr float kTurnPerPixel = -0.5f;
    // A pan step this long ends turning until the next press.
    static constexpr float kTurnLockPixels = 30;
    static constexpr float kPinchDeadPixels = 5;
    static constexpr float kPanFactor = 0.3f;
    static constexpr float kMinSize = 2, kMaxSize = 10;
    // Orthographic size per wheel notch; the photo's height on a 1080x1920 screen, for a
    // right-drag when the photo cannot be measured.
    static constexpr float kWheelSize = 0.5f;
    static constexpr float kPhotoPixels = 784;

    int _selectStage = 0;
    int _selectBuildValue = 0;
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::GameObject> landTile;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::GameObject> voiceObj;
    engine::Ref<engine::Camera> zoomCamera;
    engine::Ref<engine::RectTransform> scrollContent;
    engine::Vector3 zoomCameraPosition;
    float zoomCameraSize = 5;
    int touchCount = 0;
    engine::Vector3 currentPos;
    float magnitude = 0;
    bool isTweening = false;
    static constexpr float DRAG_RANGE = 10;
    engine::Vector3 firstPos;
    float currentZoomMagnitude = 0;
    float prevZoomMagnitude = 0;
    engine::Vector3 prevMovePos;
    engine::Vector3 currentMovePos;
    engine::Vector3 result;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;
    void Update() override;

    void OnClickClose();
    void PlayVoice();
    void StopVoice();

    // The three steps of a press on the picture: its start and end (the same), and each
    // frame it is held, with that frame's fingers and frame time.
    void OnPress(engine::Vector3 pointer);
    void OnHold(const std::vector<engine::Vector2>& touches, float deltaTime);
    // A desktop mouse: wheel notches zoom, a right-drag of (dx, dy) pixels pans.
    void MouseStep(float notches, engine::Vector2 drag);

    // Whether value is the goal of one of stage's three levels.
    static bool IsGoalBuilding(int stage, int value);

private:
    void ClampSize();
    void Pan(engine::Vector3 step, float factor);
    // Keeps the camera rig and the container at their own scale in the world, whatever scale
    // the interface above them has in this window.
    void HoldRigScale();

    engine::Ref<PressArea> pressArea_;
    engine::Ref<engine::GameObject> voiceNote_;
    engine::Ref<engine::GameObject> rig_;
    // The rig's units: the world size of one of its (pixel-sized) local units.
    engine::Vector3 rigScale_ = engine::Vector3::one();
    bool rightHeld_ = false;
    engine::Vector3 rightLast_;
};
