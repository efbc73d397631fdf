/*
 * Builds the gallery's scrolling list once and refreshes it on each opening. Init clones a heading
 * and a grid of entries for each stage, while contentHeight_ moves down the list as the running
 * position of the next row. SettingPopup starts the music, writes the texts, renews the flags and
 * counts, and subscribes to language changes. CloseCallback undoes this: it unsubscribes, brings
 * the lobby marker up to date and returns to the title music.
 */
#include "progression/GalleryPopUp.h"

#include <string>

#include "app/Constant.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "progression/GalleryMnager.h"
#include "progression/GetValue.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(GalleryPopUp);

namespace {

// The list's inner margin and the gaps between entries, in interface units.
constexpr float kPadding = 16;
constexpr float kGap = 12;

// The cast is unchecked, so g must be a UI object whose transform is a RectTransform.
engine::RectTransform* Rect(engine::GameObject* g) {
    return static_cast<engine::RectTransform*>(g->transform());
}

}  // namespace

void GalleryPopUp::Init() {
    // A second Init would clone the whole list again beneath the first.
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Gallery;
    UIManager::Instance()->AddPopUpUI(UIManager::Gallery, this);
    gameObject()->SetActive(false);

    OnClick("Top/Button_close", [this] { OnClickClose(); });
    txtTitle = FindChild<engine::Text>("Top/Title");
    parent = FindChild("Scroll View/Viewport/Content");
    engine::GameObject* content = parent.Get();
    // Child 0 is the entry template and child 1 the heading template; their order in the layout
    // matters.
    if (!content || content->transform()->childCount() < 2) {
        // Without its templates the gallery would open empty.
        engine::LogError("popup {}: no entry and heading templates under the list content",
                         name().c_str());
        return;
    }
    entryTemplate_ = content->transform()->GetChild(0)->gameObject();
    headingTemplate_ = content->transform()->GetChild(1)->gameObject();
    // Starts at the top margin. Each stage adds its own height, so the stages must be created in
    // order, and the final sum becomes the height of the content.
    contentHeight_ = kPadding;
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage) CreateBuildIconWithStage(stage);
    contentHeight_ += kPadding;
    Rect(content)->sizeDelta.y = contentHeight_;
    // The templates are switched off only after the last copy has been made from them.
    entryTemplate_->SetActive(false);
    headingTemplate_->SetActive(false);
}

void GalleryPopUp::CreateBuildIconWithStage(int stage) {
    engine::GameObject* content = parent.Get();
    engine::GameObject* entry = entryTemplate_.Get();
    engine::GameObject* heading = headingTemplate_.Get();
    if (!content || !entry || !heading) return;

    engine::GameObject* title = engine::Instantiate(heading, content->transform());
    title->set_name("Stage" + std::to_string(stage + 1));
    // Positions go down from the top, so the running height is negated.
    Rect(title)->anchoredPosition = {0, -contentHeight_};
    contentHeight_ += Rect(heading)->sizeDelta.y + kGap;
    if (engine::Transform* t = title->transform()->Find("Text"))
        stageNames_[stage] = t->gameObject()->GetComponent<engine::Text>();
    if (engine::Transform* t = title->transform()->Find("Count"))
        stageCounts_[stage] = t->gameObject()->GetComponent<engine::Text>();

    // The size of the template sets the grid. The sixth entry, index 5, lands in column 1 and row
    // 1, one cell and one gap from the left margin and from the stage's first row.
    const engine::Vector2 cell = Rect(entry)->sizeDelta;
    const int master = GetValue::Instance()->GetGoalValue(stage, Constant::LEVEL_MASTER);
    int index = 0;
    for (int v = 2; v <= master; v *= 2, ++index) {
        engine::GameObject* copy = engine::Instantiate(entry, content->transform());
        // SetBuildIconWithStage rebuilds this same key to find the entry, so both must keep the
        // same format.
        const std::string key = std::to_string(stage) + "_" + std::to_string(v);
        copy->set_name(key);
        const int column = index % kColumns;
        const int row = index / kColumns;
        Rect(copy)->anchoredPosition = {kPadding + column * (cell.x + kGap),
                                        -(contentHeight_ + row * (cell.y + kGap))};
        auto* element = copy->GetComponent<GalleryElement>();
        if (!element) element = copy->AddComponent<GalleryElement>();
        galleryElements[key] = element;
        element->SetData(stage, v);
    }
    // Rounds up so that a partly filled last row counts: 10 entries in 4 columns give 13 / 4 = 3
    // rows. The extra gap sets the next heading apart.
    const int rows = (index + kColumns - 1) / kColumns;
    contentHeight_ += rows * (cell.y + kGap) + kGap;
}

void GalleryPopUp::SettingPopup() {
    SoundManager::Instance()->PlayMusic(SoundManager::Gallery, true, 1.0f);
    RefreshTexts();
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage) SetBuildIconWithStage(stage);
    LanguageManager* languages = LanguageManager::Instance();
    // Opened again beneath another popup, it must still hold a single subscription.
    languages->UnSubscribe(TextsRefresh());
    languages->Subscribe(TextsRefresh());
}

void GalleryPopUp::RefreshTexts() {
    LanguageManager* text = LanguageManager::Instance();
    SetText(txtTitle.Get(), text->GetMsg("gallery"));
    for (const auto& [stage, name] : stageNames_)
        SetText(name.Get(), text->GetMsg(GetValue::Instance()->GetModNameKeyByStageIndex(stage)));
}

// Each call builds a new value with the same owner and name, so what goes to UnSubscribe describes
// what went to Subscribe.
LanguageManager::Refresh GalleryPopUp::TextsRefresh() {
    return {this, "RefreshTexts", [this] { RefreshTexts(); }};
}

// Walks the same values as the creation did. The count comes from the manager and not from the
// entries, so an entry that is gone does not change "built / all".
void GalleryPopUp::SetBuildIconWithStage(int stage) {
    GalleryMnager* gallery = GalleryMnager::Instance();
    const int master = GetValue::Instance()->GetGoalValue(stage, Constant::LEVEL_MASTER);
    int built = 0, all = 0;
    for (int v = 2; v <= master; v *= 2, ++all) {
        auto it = galleryElements.find(std::to_string(stage) + "_" + std::to_string(v));
        if (it != galleryElements.end())
            if (GalleryElement* element = it->second.Get()) element->SetData(stage, v);
        if (gallery->IsGalleryUnlock(stage, v)) ++built;
    }
    if (auto it = stageCounts_.find(stage); it != stageCounts_.end())
        SetText(it->second.Get(), std::to_string(built) + " / " + std::to_string(all));
}

void GalleryPopUp::CloseCallback() {
    LanguageManager::Instance()->UnSubscribe(TextsRefresh());
    // Rewards may have been taken while the gallery was open, so the lobby marker is worked out
    // again.
    GalleryMnager::Instance()->RefreshGalleryBoxObject();
    SoundManager::Instance()->PlayTitleMusic();
}

void GalleryPopUp::OnClickClose() {
    UIManager* ui = UIManager::Instance();
    // ClosePopupUI is given no popup to close, so the press counts only while the gallery is in
    // front.
    if (ui->CheckCurrentPopUpFocus(UIManager::Gallery)) ui->ClosePopupUI();
}
