// Where a paragraph may break into lines.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Line breaking follows Unicode's rules (UAX #14, from libunibreak): after spaces, after
// hyphens, between CJK characters, never before closing punctuation or after an opening one.
// Thai writes no spaces between words, so inside Thai its word boundaries come from libthai's
// dictionary. Korean is set with spaces between words, so its syllables break like Latin
// letters (only at spaces), and the prolonged sound mark ー never starts a line, as Japanese
// typesetting has it. Whether a break is taken is the layout's business: this only says
// where one may be.
class LineBreaker {
public:
    // For each character, whether a line may start with it (never the first).
    static std::vector<bool> Opportunities(std::u32string_view paragraph);
};

}  // namespace engine
