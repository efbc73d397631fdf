/*
 * Shows the stored missions and hands out their rewards. Init looks up the children once, and
 * SettingPopup fills the entries at each opening, the third one only while IsPossibleMission3
 * holds. Fill is the one path from the preferences to an entry; it also gives the entry the
 * callback that leads to ItemReceive, which takes the reward and runs Fill again. Entries count
 * from 0 while the stored keys count from 1.
 */
#include "progression/MissionPopUp.h"

#include <optional>
#include <string>

#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "progression/MissionElement.h"
#include "progression/MissionManager.h"
#include "progression/TimeTools.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(MissionPopUp);

using engine::PlayerPrefs;

void MissionPopUp::Init() {
    if (bInit) return;
    PopupType = UIManager::Mission;
    UIManager::Instance()->AddPopUpUI(UIManager::Mission, this);
    gameObject()->SetActive(false);
    txtTitle = FindChild<engine::Text>("frame/titleBG/titletxt");
    missionElement1 = FindChild<MissionElement>("mission1");
    missionElement2 = FindChild<MissionElement>("mission2");
    missionElement3 = FindChild<MissionElement>("mission3");
    mission3Obj = FindChild("mission3");
    for (int i = 0; i < MissionManager::kMissionCount; ++i)
        if (MissionElement* element = Element(i)) element->Init();
    OnClick("frame/close_button", [] {
        UIManager* ui = UIManager::Instance();
        // ClosePopupUI names no popup, so the focus check keeps this button from closing another
        // one.
        if (ui->CheckCurrentPopUpFocus(UIManager::Mission)) ui->ClosePopupUI();
    });
    bInit = true;
}

// Null for an index outside 0-2 and for an entry without a live element, so callers test the
// result.
MissionElement* MissionPopUp::Element(int index) const {
    switch (index) {
        case 0:
            return missionElement1.Get();
        case 1:
            return missionElement2.Get();
        case 2:
            return missionElement3.Get();
        default:
            return nullptr;
    }
}

void MissionPopUp::Fill(int index) {
    MissionElement* element = Element(index);
    // This return also guards kBuildValues below, since an index outside 0-2 yields no element.
    // Index 2, for example, reads the keys of mission 3 and asks for building 1024.
    if (!element) return;
    const int n = index + 1;
    // An unreadable mark is a rest that is over, as the missions take it.
    const std::optional<int64_t> end =
        TimeTools::ParseDateTime(PlayerPrefs::GetString(MissionManager::TimeKey(n)));
    element->SetData(PlayerPrefs::GetInt(MissionManager::StageKey(n)),
                     MissionManager::kBuildValues[index], end.value_or(0),
                     PlayerPrefs::GetString(MissionManager::SuccessKey(n)) == "true", index,
                     [this](int i) { ItemReceive(i); });
}

void MissionPopUp::SettingPopup() {
    MissionManager* missions = MissionManager::Instance();
    Fill(0);
    Fill(1);
    const bool third = missions->IsPossibleMission3();
    Show(mission3Obj.Get(), third);
    if (third) {
        // TimerCheck may give a mission its stage or end its rest, so it runs before Fill(2) reads
        // those keys.
        missions->TimerCheck();
        Fill(2);
    }
    LanguageManager* text = LanguageManager::Instance();
    SetText(txtTitle, text->GetMsg("SpecialMission"));
    for (int i = 0; i < MissionManager::kMissionCount; ++i) {
        MissionElement* element = Element(i);
        if (!element) continue;
        engine::Transform* t = element->transform();
        if (engine::Transform* label = t->Find("receive/Text"))
            if (auto* txt = label->gameObject()->GetComponent<engine::Text>())
                txt->text = text->GetMsg("TakeReward");
        if (engine::Transform* label = t->Find("timer/ads/Text"))
            if (auto* txt = label->gameObject()->GetComponent<engine::Text>())
                txt->text = text->GetMsg("Refresh");
    }
}

void MissionPopUp::ItemReceive(int index) {
    MissionManager* missions = MissionManager::Instance();
    // Lives to the end of the method, so every step below runs inside this turn.
    engine::StoreTurn turn;
    // The order matters: TakeReward stores the next stage and the rest, Fill then shows them, and
    // MissionNotice comes last so that subscribers hear the state after the reward was taken.
    missions->TakeReward(index);
    Fill(index);
    missions->TimerCheck();
    missions->MissionNotice();
}
