/*
 * Shows one building as a live 3D copy in a photo frame, with its texts and, for a goal building,
 * a voice button. SettingPopup takes the choice from UIManager, rebuilds the copy and resets the
 * camera; CloseCallback destroys the copy. In between, Update corrects the rig's scale, then feeds
 * the fingers to OnHold while a press on the photo lasts, and the mouse to MouseStep. Both work
 * the camera through Pan and ClampSize, and OnPress clears what one gesture would leave to the
 * next.
 */
#include "showcase/DescriptionPopUp.h"

#include <algorithm>
#include <cmath>

#include "app/ResourceManager.h"
#include "app/UIManager.h"
#include "board/LandTile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "progression/GetValue.h"
#include "showcase/Fingers.h"
#include "showcase/PressArea.h"
#include "showcase/ZoomInPopUp.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(DescriptionPopUp);

namespace {

engine::Vector3 Flat(engine::Vector2 p) { return {p.x, p.y, 0}; }

// Buildings run from a cottage to a tower many times its height: each copy is scaled to the
// same size in the frame and stood with its middle on the container, which the camera faces.
void FitCopy(engine::GameObject* copy, int value) {
    // The model is the child named after the value, "metro-8" for 8. Without it, or without a
    // mesh, the copy keeps the scale and place it was instantiated with.
    engine::Transform* model = copy->transform()->Find("metro-" + std::to_string(value));
    const auto* shape = model ? model->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    const std::shared_ptr<const engine::Mesh> mesh = shape ? shape->sharedMesh() : nullptr;
    if (!mesh) return;
    const engine::Vector3 size = mesh->boundsMax - mesh->boundsMin;
    const float lift = model->localPosition.y;
    const float bottom = lift + mesh->boundsMin.y, height = size.y;
    const float extent = std::max({height, size.x, size.z});
    if (extent <= 0) return;
    // The container's units are the rig's (pixel-sized, as fingers pan it), not the world's.
    const float units = copy->transform()->parent()->lossyScale().y;
    if (units <= 0) return;
    // With container units of 0.01 and a largest side of 2, the scale is 6.5 / 0.01 / 2 = 325. If
    // that side is the height and the bottom lies at 0, the middle is at 1, so the copy moves down
    // by 325.
    const float scale = DescriptionPopUp::kFitUnits / units / extent;
    copy->transform()->localScale = {scale, scale, scale};
    copy->transform()->localPosition = {0, -(bottom + height / 2) * scale, 0};
}

}  // namespace

bool DescriptionPopUp::IsGoalBuilding(int stage, int value) {
    // The range is tested first, so GetGoalValue is not asked about a stage outside 0 to 6.
    if (stage < 0 || stage > 6) return false;
    const GetValue* goals = GetValue::Instance();
    for (int level = 0; level < 3; ++level)
        if (goals->GetGoalValue(stage, level) == value) return true;
    return false;
}

void DescriptionPopUp::Init() {
    if (bInit) return;
    PopupType = UIManager::Description;
    UIManager::Instance()->AddPopUpUI(UIManager::Description, this);
    gameObject()->SetActive(false);

    parent = FindChild("landtile_container");
    txtTitle = FindChild<engine::Text>("window_frame/frame_bottom/name");
    txtDesc = FindChild<engine::Text>("window_frame/Scroll View/Viewport/Content/Text");
    voiceObj = FindChild("window_frame/photo_frame/voice");
    voiceNote_ = FindChild("window_frame/photo_frame/voice/note");
    zoomCamera = FindChild<engine::Camera>("camera target/Camera");
    rig_ = FindChild("camera target");
    // The scale set in the scene, read before HoldRigScale overwrites it; the later corrections
    // start from this value.
    if (engine::GameObject* rig = rig_.Get()) rigScale_ = rig->transform()->localScale;
    if (engine::GameObject* content = FindChild("window_frame/Scroll View/Viewport/Content"))
        scrollContent = dynamic_cast<engine::RectTransform*>(content->transform());
    OnClick("window_frame/close_button", [this] { OnClickClose(); });
    OnClick("window_frame/photo_frame/voice", [this] { PlayVoice(); });
    if (engine::Camera* camera = zoomCamera.Get()) {
        // Kept as the home view that SettingPopup restores, because panning and zooming change the
        // camera itself.
        zoomCameraPosition = camera->transform()->localPosition;
        zoomCameraSize = camera->orthographicSize;
        // The picture is drawn into a texture of its own, which the photo frame shows.
        camera->targetTexture = kViewTexture;
        // Bit 8 alone, 1 << 8 = 256: this camera draws only what SettingPopup has put on
        // kShowcaseLayer.
        camera->cullingMask = 1 << kShowcaseLayer;
        auto view = engine::RenderTexture::Create(kViewTexture, kViewPixels, kViewPixels);
        if (auto* photo = FindChild<engine::Image>("window_frame/photo_frame/photo"))
            photo->set_sprite(engine::Sprite::FromTexture(view, kViewTexture));
    }
    if (engine::GameObject* photo = FindChild("window_frame/photo_frame/photo")) {
        PressArea* area = photo->GetComponent<PressArea>();
        if (!area) area = photo->AddComponent<PressArea>();
        area->onPress = [this] { OnPress(engine::Input::mousePosition()); };
        area->onRelease = [this] { OnPress(engine::Input::mousePosition()); };
        pressArea_ = area;
    }
    PopUpBase::Init();
    bInit = true;
}

void DescriptionPopUp::SettingPopup() {
    if (engine::RectTransform* content = scrollContent.Get()) content->anchoredPosition = {0, 0};
    if (engine::Camera* camera = zoomCamera.Get()) {
        camera->transform()->localPosition = zoomCameraPosition;
        camera->orthographicSize = zoomCameraSize;
    }
    const UIManager* ui = UIManager::Instance();
    _selectStage = ui->selectStage;
    _selectBuildValue = ui->selectBuildValue;

    if (engine::GameObject* old = landTile.Get()) engine::Destroy(old);
    landTile = nullptr;
    // Must come before FitCopy, which divides by the container's world scale; with a stale one the
    // copy would come out at the wrong size.
    HoldRigScale();
    const engine::Template* tmpl = ResourceManager::Instance()->GetLandTile(_selectStage);
    if (engine::GameObject* container = parent.Get(); tmpl && container) {
        if (engine::GameObject* copy = engine::Instantiate(tmpl, container->transform())) {
            // The layer goes on the whole tree and not just the root, since the mesh sits on a
            // child.
            copy->Walk([](engine::GameObject* g) {
                g->set_layer(kShowcaseLayer);
                return false;
            });
            if (auto* tile = copy->GetComponent<LandTile>()) {
                tile->setValue(_selectBuildValue);
                tile->DisableNumber();
            }
            FitCopy(copy, _selectBuildValue);
            copy->transform()->localRotation = engine::Quaternion::identity();
            copy->SetActive(true);
            landTile = copy;
        }
    }

    LanguageManager* text = LanguageManager::Instance();
    SetText(txtTitle.Get(), text->GetMsg(ZoomInPopUp::NameKey(_selectStage, _selectBuildValue)));
    SetText(txtDesc.Get(), text->GetMsg(ZoomInPopUp::DescKey(_selectStage, _selectBuildValue)));

    const bool goal = IsGoalBuilding(_selectStage, _selectBuildValue);
    Show(voiceObj.Get(), goal);
    // The narration is recorded in English: elsewhere the button says so.
    const bool foreign = text->meCurLanguageType != LanguageType::English;
    Show(voiceNote_.Get(), goal && foreign);
    if (goal && foreign)
        SetText(FindChild<engine::Text>("window_frame/photo_frame/voice/note/Text"),
                text->GetMsg("VoiceEnglishOnly"));
    // Drops what the last opening's gesture left, such as a magnitude that would still lock
    // turning.
    OnPress({});
    rightHeld_ = false;
    PopUpBase::SettingPopup();
}

void DescriptionPopUp::PlayVoice() {
    SoundManager::Instance()->playVoice(ZoomInPopUp::VoiceName(_selectStage, _selectBuildValue),
                                        true);
}

void DescriptionPopUp::StopVoice() { SoundManager::Instance()->StopVoice(true); }

void DescriptionPopUp::OnClickClose() {
    if (UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Description))
        UIManager::Instance()->ClosePopupUI();
}

void DescriptionPopUp::CloseCallback() {
    // The narration would otherwise run on after its popup has closed.
    StopVoice();
    if (engine::GameObject* copy = landTile.Get()) engine::Destroy(copy);
    landTile = nullptr;
    PopUpBase::CloseCallback();
}

// Fingers on the picture.

void DescriptionPopUp::OnPress(engine::Vector3 pointer) {
    firstPos = pointer;
    // Zero in prevZoomMagnitude and prevMovePos means there is no earlier frame to compare with,
    // so OnHold only records its first two-finger frame. Zero in magnitude lets one finger turn
    // the building again.
    prevZoomMagnitude = 0;
    prevMovePos = engine::Vector3::zero();
    currentMovePos = engine::Vector3::zero();
    magnitude = 0;
}

void DescriptionPopUp::HoldRigScale() {
    // The popup is scaled with the window (and flat: its depth scale stays 1), but the
    // camera's size and the copy's fit are in world units: under a scaled popup the building
    // shrank and, with the camera's offset squashed out of its line of sight, slid off-centre.
    if (auto* rect = dynamic_cast<const engine::RectTransform*>(transform())) rect->Place();
    const engine::Vector3 above = transform()->lossyScale();
    // A rig scale of 0.01 under a popup at 0.5 becomes 0.02, and 0.02 * 0.5 is 0.01 in the world
    // again. A scale of 0 above cannot be divided out, so the rig's own is used unchanged.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    const engine::Vector3 scale{div(rigScale_.x, above.x), div(rigScale_.y, above.y),
                                div(rigScale_.z, above.z)};
    if (engine::GameObject* rig = rig_.Get()) rig->transform()->localScale = scale;
    if (engine::GameObject* container = parent.Get()) container->transform()->localScale = scale;
}

void DescriptionPopUp::Update() {
    // The window may have been resized since the last frame.
    HoldRigScale();
    const UIManager* ui = UIManager::sInstance.Get();
    if (!ui || !ui->CheckCurrentPopUpFocus(UIManager::Description)) return;
    // The press must have begun on the photo; its fingers are then followed even outside it.
    if (const PressArea* area = pressArea_.Get(); area && area->held())
        OnHold(showcase::CurrentFingers(), engine::Time::deltaTime);

    const engine::Vector3 mouse = engine::Input::mousePosition();
    engine::Vector2 drag;
    if (engine::Input::GetMouseButton(1)) {
        // The first frame of a right-drag only notes the position; otherwise the picture would
        // jump by the distance from where the last drag ended.
        if (rightHeld_) drag = {mouse.x - rightLast_.x, mouse.y - rightLast_.y};
        rightHeld_ = true;
        rightLast_ = mouse;
    } else {
        rightHeld_ = false;
    }
    MouseStep(engine::Input::mouseScrollDelta(), drag);
}

void DescriptionPopUp::OnHold(const std::vector<engine::Vector2>& touches, float deltaTime) {
    touchCount = static_cast<int>(touches.size());
    if (touchCount > 0) currentPos = Flat(touches[0]);
    if (touchCount == 1) {
        // magnitude is the length of the last two-finger step: after one of 30 pixels or more, a
        // finger left on the glass does not spin the building.
        if (magnitude >= kTurnLockPixels) return;
        if (engine::GameObject* copy = landTile.Get()) {
            engine::Transform* t = copy->transform();
            engine::Vector3 euler = t->localEulerAngles();
            // A drag of 100 pixels to the right adds 100 * -0.5 = -50 degrees. firstPos then moves
            // up to the finger, so each frame adds only its own part.
            euler.y += (currentPos.x - firstPos.x) * kTurnPerPixel;
            t->set_localEulerAngles(euler);
        }
        firstPos = currentPos;
    } else if (touchCount == 2) {
        currentMovePos = (Flat(touches[0]) + Flat(touches[1])) * 0.5f;
        currentZoomMagnitude = engine::Vector2::Distance(touches[0], touches[1]);
        engine::Camera* camera = zoomCamera.Get();
        const float change = currentZoomMagnitude - prevZoomMagnitude;
        // Fingers moving apart shrink the size, which enlarges the building: 60 pixels in a frame
        // of 0.02 s take off 1.2. Changes of 5 pixels or less are ignored, so the small wobble of
        // a two-finger pan does not zoom.
        if (camera && prevZoomMagnitude != 0 && std::abs(change) > kPinchDeadPixels)
            camera->orthographicSize -= deltaTime * change;
        if (prevMovePos != engine::Vector3::zero()) {
            result = currentMovePos - prevMovePos;
            magnitude = result.magnitude();
            // The step is multiplied by its own length, so the pan grows with the square: 2 pixels
            // give 2 * 0.6 = 1.2 units, 10 pixels give 10 * 3 = 30.
            Pan(result, magnitude * kPanFactor);
        }
        prevZoomMagnitude = currentZoomMagnitude;
        prevMovePos = currentMovePos;
        ClampSize();
    }
}

void DescriptionPopUp::MouseStep(float notches, engine::Vector2 drag) {
    engine::Camera* camera = zoomCamera.Get();
    if (!camera) return;
    if (notches != 0) {
        camera->orthographicSize -= notches * kWheelSize;
        ClampSize();
    }
    // The picture follows the cursor pixel for pixel at any zoom and window size, in the
    // rig's units.
    const engine::Transform* rig = camera->transform()->parent();
    const float units = rig ? rig->lossyScale().y : 1;
    float photoPixels = kPhotoPixels;
    if (engine::GameObject* photo = FindChild("window_frame/photo_frame/photo"))
        if (auto* rect = dynamic_cast<const engine::RectTransform*>(photo->transform()))
            photoPixels = rect->GetScreenRect().height;
    // The view is 2 * orthographicSize world units high. At size 5, on a photo 784 pixels high and
    // with rig units of 0.01, one pixel is 10 / 784 / 0.01, about 1.28 rig units.
    if ((drag.x != 0 || drag.y != 0) && units > 0 && photoPixels > 0)
        Pan({drag.x, drag.y, 0}, 2 * camera->orthographicSize / photoPixels / units);
}

void DescriptionPopUp::Pan(engine::Vector3 step, float factor) {
    engine::Camera* camera = zoomCamera.Get();
    if (!camera) return;
    engine::Transform* t = camera->transform();
    // The camera moves against the step, so the picture goes with the finger; its own right and up
    // axes keep the movement in the picture's plane.
    t->localPosition = t->localPosition + t->right() * (-step.x) * factor;
    t->localPosition = t->localPosition + t->up() * (-step.y) * factor;
}

void DescriptionPopUp::ClampSize() {
    // Without a floor, repeated zooming in would take the size through zero, where an orthographic
    // view has no extent.
    if (engine::Camera* camera = zoomCamera.Get())
        camera->orthographicSize = std::clamp(camera->orthographicSize, kMinSize, kMaxSize);
}
