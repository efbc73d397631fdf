/*
 * Converts the progress record to JSON text and back. Both directions walk the same list of name
 * and member pairs, so a member added there is written and read alike. Writing follows the list's
 * order; reading looks each name up, so the order of the incoming text does not matter.
 */
#include "saves/GameData.h"

#include <nlohmann/json.hpp>

namespace {

// Every member with its JSON name, in declared order; used both ways.
template <typename Data, typename Fn>
void EachMember(Data& d, Fn&& fn) {
    // These names are the stored format, odd spellings included: after a rename, older text no
    // longer fills that member.
    fn("boost_1", d.boost_1);
    fn("boost_2", d.boost_2);
    fn("boost_3", d.boost_3);
    fn("boost_4", d.boost_4);
    fn("bestScore1", d.bestScore1);
    fn("bestScore2", d.bestScore2);
    fn("bestScore3", d.bestScore3);
    fn("bestScore4", d.bestScore4);
    fn("bestScore5", d.bestScore5);
    fn("bestScore6", d.bestScore6);
    fn("bestScore7", d.bestScore7);
    fn("galleryUnlockData", d.galleryUnlockData);
    fn("galleryRewardData", d.galleryRewardData);
    fn("stageClearData", d.stageClearData);
    fn("attendTime", d.attendTime);
    fn("accessTime", d.accessTime);
    fn("mission1stage", d.mission1stage);
    fn("mission2stage", d.mission2stage);
    fn("mission3stage", d.mission3stage);
    fn("mission1Success", d.mission1Success);
    fn("mission2Success", d.mission2Success);
    fn("mission3Success", d.mission3Success);
    fn("misstion1Time", d.misstion1Time);
    fn("misstion2Time", d.misstion2Time);
    fn("misstion3Time", d.misstion3Time);
    fn("missionUnlock", d.missionUnlock);
}

}  // namespace

std::string GameData::ToJson() const {
    // ordered_json keeps insertion order, where plain json would sort the names.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    EachMember(*this, [&](const char* name, const auto& v) { j[name] = v; });
    return j.dump();
}

bool GameData::FromJson(const std::string& text) {
    // With exceptions off, malformed text yields a discarded value, and the record stays
    // untouched.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    EachMember(*this, [&](const char* name, auto& v) {
        auto it = j.find(name);
        if (it == j.end()) return;
        using T = std::decay_t<decltype(v)>;
        // The member's own type picks the accepted JSON type: 7 fills an int, while "7" or 7.5 is
        // skipped.
        if constexpr (std::is_same_v<T, int>) {
            if (it->is_number_integer()) v = it->template get<int>();
        } else {
            if (it->is_string()) v = it->template get<std::string>();
        }
    });
    return true;
}
