#include "engine/text/LineBreaker.h"

#include <linebreak.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool IsThai(char32_t c) { return c >= 0x0E01 && c <= 0x0E5B; }

bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3131 && c <= 0x318E) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xD7B0 && c <= 0xD7FF);
}

// What the rules see in place of a character the game breaks its own way: a Latin letter
// for Hangul, an ideographic iteration mark (which never starts a line either) for ー.
utf32_t AsBroken(char32_t c) {
    if (IsHangul(c)) return 'a';
    if (c == 0x30FC || c == 0xFF70) return 0x3005;
    return static_cast<utf32_t>(c);
}

// One dictionary for the run, opened on first use (it is half a megabyte); nullptr when it
// cannot be read, and Thai then breaks only where spaces are.
ThBrk* ThaiBreaker() {
    static ThBrk* breaker = [] {
        ThBrk* b = th_brk_new(nullptr);
        if (!b)
            LogWarning("line breaks: libthai's dictionary is missing; Thai breaks at spaces only");
        return b;
    }();
    return breaker;
}

// Marks the word starts inside the Thai run paragraph[begin, end).
void BreakThaiRun(std::u32string_view paragraph, size_t begin, size_t end,
                  std::vector<bool>& breaks) {
    ThBrk* breaker = ThaiBreaker();
    if (!breaker || end - begin < 2) return;
    std::vector<thwchar_t> run(paragraph.begin() + static_cast<std::ptrdiff_t>(begin),
                               paragraph.begin() + static_cast<std::ptrdiff_t>(end));
    run.push_back(0);
    std::vector<int> positions(end - begin);
    const int count =
        th_brk_wc_find_breaks(breaker, run.data(), positions.data(), positions.size());
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(positions[static_cast<size_t>(i)]);
        if (at > 0 && at < end - begin) breaks[begin + at] = true;
    }
}

}  // namespace

std::vector<bool> LineBreaker::Opportunities(std::u32string_view paragraph) {
    std::vector<bool> breaks(paragraph.size(), false);
    if (paragraph.size() < 2) return breaks;
    static const bool initialised = (init_linebreak(), true);
    (void)initialised;

    std::vector<utf32_t> seen(paragraph.size());
    std::transform(paragraph.begin(), paragraph.end(), seen.begin(), AsBroken);
    std::vector<char> after(paragraph.size());
    set_linebreaks_utf32(seen.data(), seen.size(), nullptr, after.data());
    for (size_t i = 1; i < paragraph.size(); ++i)
        breaks[i] = after[i - 1] == LINEBREAK_ALLOWBREAK || after[i - 1] == LINEBREAK_MUSTBREAK;

    for (size_t begin = 0; begin < paragraph.size();) {
        if (!IsThai(paragraph[begin])) {
            ++begin;
            continue;
        }
        size_t end = begin + 1;
        while (end < paragraph.size() && IsThai(paragraph[end])) ++end;
        BreakThaiRun(paragraph, begin, end, breaks);
        begin = end;
    }
    return breaks;
}

}  // namespace engine
