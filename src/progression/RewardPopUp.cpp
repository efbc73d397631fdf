/*
 * Turns RewardManager's pending rewards into visible rows and undoes that on closing. Init clones
 * a fixed set of hidden rows from a template in the layout, and SettingPopup fills and shows one
 * for each reward while rows last. OnClickOK asks UIManager to close the popup; CloseCallback then
 * empties the list and hides the rows. SettingPopup never hides a row itself, so it counts on that
 * cleanup between two openings.
 */
#include "progression/RewardPopUp.h"

#include <string>

#include "app/ResourceManager.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/RewardManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(RewardPopUp);

namespace {

// Component T of the row's direct child at index, or null when the row has too few children or
// that child has no T. The index must not be negative.
template <typename T>
T* ChildOf(engine::GameObject* row, int index) {
    engine::Transform* t = row->transform();
    if (index >= t->childCount()) return nullptr;
    return t->GetChild(index)->gameObject()->GetComponent<T>();
}

}  // namespace

void RewardPopUp::Init() {
    if (bInit) return;
    PopupType = UIManager::Reward;
    UIManager::Instance()->AddPopUpUI(UIManager::Reward, this);
    gameObject()->SetActive(false);
    txtOk = FindChild<engine::Text>("Image/OK/text");
    OnClick("Image/OK", [this] { OnClickOK(); });
    // The row template is child 3 of child 1; the rows are its clones beside it.
    engine::Transform* list = transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr;
    // Child counts are tested before GetChild; a layout without the template leaves itemObjects
    // empty, and the popup then opens with no rows.
    engine::Transform* row = list && list->childCount() > 3 ? list->GetChild(3) : nullptr;
    itemObjects.clear();
    if (row) {
        for (int i = 0; i < kRows; ++i) {
            engine::GameObject* made = engine::Instantiate(row->gameObject(), list);
            made->set_name("item" + std::to_string(i + 1));
            made->SetActive(false);
            itemObjects.emplace_back(made);
        }
        // The template is only a pattern: it stays hidden and is not in itemObjects.
        row->gameObject()->SetActive(false);
    }
    bInit = true;
}

void RewardPopUp::SettingPopup() {
    SetText(txtOk, LanguageManager::Instance()->GetMsg("OK"));
    size_t next = 0;
    // A map walks its keys in order, so rows follow the icon names: icon_skill2 with 3 and
    // icon_skill4 with 1 fill item1 with "+ 3" and item2 with "+ 1". Entries beyond kRows (4) get
    // no row.
    for (const auto& [icon, count] : RewardManager::Instance()->rewards) {
        if (next >= itemObjects.size()) break;
        engine::GameObject* row = itemObjects[next++].Get();
        if (!row) continue;
        if (auto* image = ChildOf<engine::Image>(row, 1))
            image->set_sprite(ResourceManager::Instance()->GetUIImage(icon));
        if (auto* text = ChildOf<engine::Text>(row, 2))
            text->text = count == 0 ? std::string() : "+ " + std::to_string(count);
        row->SetActive(true);
    }
}

void RewardPopUp::OnClickOK() {
    UIManager* ui = UIManager::Instance();
    if (ui->CheckCurrentPopUpFocus(UIManager::Reward)) ui->ClosePopupUI();
}

void RewardPopUp::CloseCallback() {
    RewardManager::Instance()->rewards.clear();
    for (const engine::Ref<engine::GameObject>& ref : itemObjects)
        if (engine::GameObject* row = ref.Get()) row->SetActive(false);
    UIManager* ui = UIManager::Instance();
    // A delivery popup is closed along with this one, provided it has the focus by now; any other
    // popup stays open.
    if (ui->CheckCurrentPopUpFocus(UIManager::Delivery) ||
        ui->CheckCurrentPopUpFocus(UIManager::DeliveryTruck))
        ui->ClosePopupUI();
    if (MetroGame* board = SceneHandler::Instance()->metroGame()) board->RefreshBoostUI();
}
