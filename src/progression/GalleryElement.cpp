/*
 * Shows one building of the gallery and handles its two buttons. Bind finds the child widgets and
 * attaches the click listeners, and SetData copies the building's two flags from GalleryMnager and
 * switches the lit icon, silhouette and present to match. A click on the icon passes the building
 * on to the description popup, and a click on the present records the reward as taken before the
 * delivery starts. Both clicks are ignored unless the gallery is the popup in front.
 */
#include "progression/GalleryElement.h"

#include <string>

#include "app/Constant.h"
#include "app/ResourceManager.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteAtlas.h"
#include "progression/GalleryMnager.h"
#include "progression/GetValue.h"
#include "progression/RewardManager.h"

TILERISE_COMPONENT(GalleryElement);

namespace {

// The grey shapes of the buildings, drawn beside their icons under the same names.
constexpr const char* kSilhouettes = "UI Building_Silhouettes";

// Null when the path has no child or the child lacks the component, so a layout without one of the
// widgets still works with the rest.
template <typename T>
T* ChildComponent(engine::Transform* root, std::string_view path) {
    engine::Transform* child = root->Find(path);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void GalleryElement::Awake() { Bind(); }

void GalleryElement::Bind() {
    // SetData may run before Awake, so both call Bind. The guard keeps the listeners from being
    // attached twice, which would run each click handler twice.
    if (bound_) return;
    bound_ = true;
    imageOn = ChildComponent<engine::Image>(transform(), "on");
    imageOff = ChildComponent<engine::Image>(transform(), "off");
    imgReward = ChildComponent<engine::Image>(transform(), "on/reward");
    txtValue = ChildComponent<engine::Text>(transform(), "value");
    if (auto* icon = ChildComponent<engine::Button>(transform(), "on"))
        icon->onClick.AddListener([this] { OnClickIcon(); });
    if (auto* reward = ChildComponent<engine::Button>(transform(), "on/reward"))
        reward->onClick.AddListener([this] { OnClickReward(); });
}

bool GalleryElement::IsRewardBuilding(int stage, int buildValue) {
    const std::string key = std::to_string(stage) + "_" + std::to_string(buildValue);
    for (const char* reward : Constant::REWARD_EXIST)
        if (key == reward) return true;
    return false;
}

void GalleryElement::SetData(int stage, int buildValue) {
    Bind();
    GalleryMnager* gallery = GalleryMnager::Instance();
    // The pair alone is not enough: an icon whose sprite is still null, for instance after a
    // failed lookup, is looked up again on the next refresh.
    const bool sameBuilding =
        stage == _stage && buildValue == _buildValue && imageOn && imageOn->sprite() != nullptr;
    _stage = stage;
    _buildValue = buildValue;
    _isUnlock = gallery->IsGalleryUnlock(stage, buildValue);
    _isRewarded = gallery->IsGalleryRewarded(stage, buildValue);
    // The sprites are looked up once: a refresh on every opening only switches the flags.
    if (!sameBuilding) {
        const std::string icon = GetValue::Instance()->GetMissionIconName(stage, buildValue);
        if (engine::Image* on = imageOn.Get())
            on->set_sprite(ResourceManager::Instance()->GetBIconImage(icon));
        if (engine::Image* off = imageOff.Get())
            off->set_sprite(engine::SpriteAtlas::LoadSprite(kSilhouettes, icon));
        if (engine::Text* value = txtValue.Get()) value->text = std::to_string(buildValue);
    }
    if (engine::Image* on = imageOn.Get()) on->gameObject()->SetActive(_isUnlock);
    if (engine::Image* off = imageOff.Get()) off->gameObject()->SetActive(!_isUnlock);
    // The present sits under "on", so a locked building hides it along with the lit icon, and this
    // line need not test _isUnlock.
    if (engine::Image* reward = imgReward.Get())
        reward->gameObject()->SetActive(IsRewardBuilding(stage, buildValue) && !_isRewarded);
}

void GalleryElement::OnClickIcon() {
    UIManager* ui = UIManager::Instance();
    if (!_isUnlock || !ui->CheckCurrentPopUpFocus(UIManager::Gallery)) return;
    // The description arrives with the showcase; until then a lit building opens nothing.
    if (!UIManager::HasPopupTemplate(UIManager::Description)) return;
    // The building is handed over through these two fields, so they are set before the popup
    // opens.
    ui->selectStage = _stage;
    ui->selectBuildValue = _buildValue;
    ui->OpenPopup(UIManager::Description, true);
}

void GalleryElement::OnClickReward() {
    if (!UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Gallery)) return;
    // Taken once: the flag, not the mark, decides, so a second press in the same frame or a
    // mark shown by mistake gives nothing more.
    GalleryMnager* gallery = GalleryMnager::Instance();
    if (!_isUnlock || !IsRewardBuilding(_stage, _buildValue) ||
        gallery->IsGalleryRewarded(_stage, _buildValue))
        return;
    engine::StoreTurn turn;
    // The flag is stored before the delivery starts, so a further press finds the reward taken and
    // stops at the check above.
    _isRewarded = true;
    gallery->SaveGalleryData(false, _stage, _buildValue, true);
    if (engine::Image* reward = imgReward.Get()) reward->gameObject()->SetActive(false);
    RewardManager::Instance()->Delevery();
}
