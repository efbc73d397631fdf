// The banner that announces a newly opened level, over the level select of its stage.
#pragma once

#include "progression/UnlockAnnouncement.h"

// Each level a clear opens is announced in the lobby on its own: the level select of its
// stage opens with the new level lit, and this banner slides in below it. Closing the banner
// closes the level select with it and moves the lobby on to the next opening, or ends the
// announcements after the last one.
class UnlockModePopUp : public UnlockAnnouncement {
public:
    // Where the banner stands, below the centre of the screen.
    static constexpr float kPositionY = -700;

    UnlockModePopUp() : UnlockAnnouncement(UIManager::UnlockModePopUp, "unlock1", kPositionY) {}

    void CloseCallback() override;
    // The lobby moves on to the next opening, or the announcements end.
    void UnlockCheck();
};
