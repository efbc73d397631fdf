// The daily delivery truck: the first check of every local calendar day brings it.
#pragma once

#include <cstdint>

#include "app/ManagerTemplate.h"

// Attendance is counted by local calendar day, whatever the hour: the truck comes on the
// first check of a day (the start of a game, an interstitial closing, the end of the lobby's
// opening sequence) and not again until the device's date has changed.
class AttendManager : public ManagerTemplate<AttendManager> {
public:
    // The last attendance, in local seconds; stored as a tick text under "ATTENDTIME".
    int64_t AttendTime() const { return m_AttendTime; }
    void SetAttendTime(int64_t localSeconds);

    // Opens the truck popup when the last attendance was on another day, and records today.
    void CheckAttend();

private:
    int64_t m_AttendTime = 0;
};
