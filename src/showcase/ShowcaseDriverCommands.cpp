// The showcase's part of the headless driver: `describe` opens a building's description as
// the gallery does, and `state` tells how the free cameras stand and what was captured.
#include <charconv>
#include <optional>
#include <string>

#include "app/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "engine/sdk/Capture.h"
#include "engine/sdk/Share.h"
#include "showcase/DescriptionPopUp.h"
#include "showcase/ScreenShotPopUp.h"

namespace {

using engine::Driver;

// Accepts a whole decimal integer or nothing. A minus sign is read, but "12a" stops at the letter
// and fails the end check, and an empty or overflowing argument fails through ec.
std::optional<int> ParseInt(const std::string& s) {
    int out = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return out;
}

// The first popup of the asked type on the stack decides the answer. With no manager, no such
// popup or one of another class, the result is null, which ShowcaseState takes as "not open".
template <typename T>
T* OpenPopupOf(UIManager::ePopupType type) {
    const UIManager* ui = UIManager::sInstance.Get();
    if (!ui) return nullptr;
    for (const auto& popup : ui->UIStack())
        if (popup && popup->PopupType == type) return dynamic_cast<T*>(popup.Get());
    return nullptr;
}

Driver::Json Describe(Driver&, const Driver::Command& c) {
    if (c.args().size() != 2) return Driver::Error("usage: describe STAGE VALUE");
    const std::optional<int> stage = ParseInt(c.args()[0]), value = ParseInt(c.args()[1]);
    if (!stage || !value) return Driver::Error("describe: not a number");
    // Asked before the manager is touched, so a refused command leaves the current selection as it
    // was.
    if (!UIManager::HasPopupTemplate(UIManager::Description))
        return Driver::Error("describe: no description popup in this build");
    UIManager* ui = UIManager::Instance();
    // The selection is stored before the popup opens, so whatever the opening reads is already
    // this stage and value.
    ui->selectStage = *stage;
    ui->selectBuildValue = *value;
    ui->OpenPopup(UIManager::Description, true);
    return {{"ok", true}};
}

Driver::Json Vector(engine::Vector3 v) { return Driver::Json::array({v.x, v.y, v.z}); }

// Without the manager object or a Capture beneath it the field has no value. The shared path stays
// an empty string unless the last share succeeded.
std::optional<Driver::Json> CaptureState() {
    engine::GameObject* manager = engine::GameObject::Find("ScreenShotManager");
    const engine::Capture* capture =
        manager ? manager->GetComponentInChildren<engine::Capture>() : nullptr;
    if (!capture) return std::nullopt;
    const engine::Share::Result& shared = engine::Share::lastResult();
    return Driver::Json{{"capturing", capture->isCapturing()},
                        {"taken", capture->capturesTaken()},
                        {"picture", static_cast<bool>(capture->capturedTexture())},
                        {"shared", shared.ok ? shared.path : std::string()}};
}

// Each popup adds its own entry only while it is on the stack; with neither open there is no value
// rather than an empty object.
std::optional<Driver::Json> ShowcaseState() {
    Driver::Json out = Driver::Json::object();
    if (const auto* shot = OpenPopupOf<ScreenShotPopUp>(UIManager::ScreenShot)) {
        Driver::Json view;
        if (const engine::Camera* camera = shot->zoomCamera.Get())
            view["size"] = camera->orthographicSize;
        // Panning moves this object while pinching changes the camera's size, so the view is read
        // from both.
        if (const engine::GameObject* cam = shot->zoomObject.Get()) {
            view["position"] = Vector(cam->transform()->localPosition);
            view["turn"] = cam->transform()->localEulerAngles().y;
        }
        out["screenShot"] = view;
    }
    if (const auto* desc = OpenPopupOf<DescriptionPopUp>(UIManager::Description)) {
        Driver::Json view{{"stage", desc->_selectStage}, {"value", desc->_selectBuildValue}};
        if (const engine::Camera* camera = desc->zoomCamera.Get()) {
            view["size"] = camera->orthographicSize;
            view["position"] = Vector(camera->transform()->localPosition);
        }
        // Here the turn is read from the landTile object, while the position above is the camera's
        // own.
        if (const engine::GameObject* copy = desc->landTile.Get())
            view["turn"] = copy->transform()->localEulerAngles().y;
        if (const engine::GameObject* voice = desc->voiceObj.Get())
            view["voice"] = voice->activeSelf();
        out["description"] = view;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Initialising these constants is what registers the command and the two state fields; nothing
// reads them afterwards, hence the attribute.
[[maybe_unused]] const bool kDescribe = Driver::AddCommand("describe", Describe);
[[maybe_unused]] const bool kCapture = Driver::AddStateField("capture", CaptureState);
[[maybe_unused]] const bool kShowcase = Driver::AddStateField("showcase", ShowcaseState);

}  // namespace
