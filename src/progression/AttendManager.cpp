/*
 * Compares the stored attendance day with today and, when they differ, records the new time, opens
 * the truck popup and calls the social manager's save hook.
 */
#include "progression/AttendManager.h"

#include <optional>
#include <string>

#include "app/Constant.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/TimeTools.h"
#include "saves/SocialManager.h"

TILERISE_COMPONENT(AttendManager);

using engine::PlayerPrefs;

void AttendManager::SetAttendTime(int64_t localSeconds) {
    m_AttendTime = localSeconds;
    PlayerPrefs::SetString(Constant::ATTEND_TIME, TimeTools::TickText(localSeconds));
}

void AttendManager::CheckAttend() {
    const int64_t now = TimeTools::Now();
    engine::StoreTurn turn;
    const std::string stored = PlayerPrefs::GetString(Constant::ATTEND_TIME);
    // A missing or unreadable mark is the earliest time: the truck comes, and today is kept.
    const std::optional<int64_t> last = TimeTools::ParseTicks(stored);
    if (last)
        m_AttendTime = *last;
    else
        SetAttendTime(TimeTools::YEAR_ONE_SECONDS);
    // Only equality counts, so a clock set back to an earlier day also brings the truck.
    if (TimeTools::DayOf(m_AttendTime) == TimeTools::DayOf(now)) return;
    // Recorded before the popup opens, so a further check today returns early.
    SetAttendTime(now);
    UIManager::Instance()->OpenPopup(UIManager::DeliveryTruck, true);
    SocialManager::Instance()->SaveDate();
}
