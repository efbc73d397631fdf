// The announcement of a newly opened stage, over the lobby.
#pragma once

#include "progression/UnlockAnnouncement.h"

// A new stage is the biggest news a clear can bring, so it gets its own announcement in the
// middle of the lobby while the stage's picture is revealed behind it. Closing it announces
// the stage's first level the way every new level is announced, with the level select of the
// new stage and the level banner.
class UnlockThemePopUp : public UnlockAnnouncement {
public:
    static constexpr float kPositionY = 0;

    UnlockThemePopUp() : UnlockAnnouncement(UIManager::UnlockThemePopUp, "unlock2", kPositionY) {}

    void CloseCallback() override;
    // Opens the level select of the new stage with the level banner above it.
    void UnlockDelay();
};
