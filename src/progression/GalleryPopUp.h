// The gallery: every building of every stage, lit once built.
#pragma once

#include <map>
#include <string>

#include "app/PopUpBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "progression/GalleryElement.h"
#include "text/LanguageManager.h"

// The entries are made once, from the first child of the list (the entry template), in stage
// order and value order, each named "<stage index>_<value>"; every stage opens with a heading
// (the list's second child is its template) that names the stage and counts what is built.
// The list is laid out here, in rows of kColumns, since it is built once and never reflows.
// Opening the popup only refreshes the flags of the entries.
class GalleryPopUp : public PopUpBase {
public:
    static constexpr int kColumns = 4;

    // "Scroll View/Viewport/Content".
    engine::Ref<engine::GameObject> parent;
    std::map<std::string, engine::Ref<GalleryElement>> galleryElements;
    engine::Ref<engine::Text> txtTitle;

    void Init() override;
    // Refreshes the entries and follows language changes while open.
    void SettingPopup() override;
    void CloseCallback() override;
    void OnClickClose();

    void CreateBuildIconWithStage(int stage);
    void SetBuildIconWithStage(int stage);

private:
    // The title and the stage names in the current language.
    void RefreshTexts();
    // The subscription of RefreshTexts to language changes.
    LanguageManager::Refresh TextsRefresh();

    engine::Ref<engine::GameObject> entryTemplate_;
    engine::Ref<engine::GameObject> headingTemplate_;
    // Heading of each stage: its name and "built / all".
    std::map<int, engine::Ref<engine::Text>> stageNames_;
    std::map<int, engine::Ref<engine::Text>> stageCounts_;
    float contentHeight_ = 0;
};
