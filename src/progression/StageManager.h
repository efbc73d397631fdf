// The selected stage, level and goal, and the state of all 21 levels (closed, open, cleared)
// with what a clear opens. The table is progress: it is stored the moment a clear changes
// it, and the levels a clear opened wait in UnlockCheckList until the lobby announces them.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/ManagerTemplate.h"
#include "progression/eStageIndexData.h"

class StageManager : public ManagerTemplate<StageManager> {
public:
    // Stage index 0-6 → state of levels 0-2.
    std::map<int, std::array<int, 3>> StageClearCheckList;
    // Goal of the last level whose clear condition was met in this run.
    int clearValue = 0;
    int iSelectStage = 0;
    int iSelectLevel = 0;
    // Goal of the selected level; set by whoever selects one.
    int iClearGoal = 64;
    // Levels opened by clears and not yet announced, sorted by stage, then level.
    std::vector<eStageIndexData> UnlockCheckList;
    int UnlockCheckIndex = 0;
    bool bUnlockMode = false;
    bool bUnlockProgress = false;
    bool isFinishOpenCheck = false;
    bool isProgressOpenCheck = false;

    void Init() override;
    // All levels closed, then the stored table, or stage 0 Normal open on a fresh install.
    void Init_StageClearIndex();
    void LoadStageClearData();
    void SaveStageClearData();

    // States of a level; indices outside 0-6 and 0-2 read as closed.
    int GetStageClearValue(int stage, int level) const;
    int GetCurStageClearValue(int level) const;
    // Marks a level cleared without saving or opening anything.
    void SetStageClear(int stage, int level);
    // Applies the clear of the selected level: opens what it earns and stores the table.
    void UpdateCurStageState();

    // The pending announcements: is there one at UnlockCheckIndex, and which (asked only
    // while there is one; (0, 0) otherwise).
    bool CheckUnlockMode() const;
    eStageIndexData GetCurrentUnlockData() const;
    // Ends the announcements: the list is emptied, and the review request (once per install,
    // after a 1024 clear) and the daily attendance check get their turn.
    void ResetUnlockMode();
    // The review question, asked once per installation after a 1024 clear: whether it is
    // due, and asking it (it counts as asked only once it is really on screen).
    bool ReviewDue() const;
    void AskForReview();

private:
    // The stored form: 21 states, stage-major, comma-separated.
    std::string StageClearDataText() const;
    // Opens every closed level that a cleared level of the table has earned.
    void OpenEarnedLevels();
};
