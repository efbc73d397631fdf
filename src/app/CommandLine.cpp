/*
 * Turns the arguments into a Parsed in one pass from left to right, then checks the safe area,
 * which depends on other options. The first argument that cannot be used ends the pass with a
 * reason in error. Fields set before that stay set, so a caller must look at error before using
 * boot. The small parsers answer only true or false, and Parse words the message.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/platform/DeviceClock.h"

namespace {

constexpr int kMaxScreenSide = 16384;

// The whole text must be one number: from_chars takes no sign or leading space for an unsigned
// type and stops at the first other character, so "12x" fails because ptr is short of end. A
// number too large for 64 bits fails through ec.
bool ParseUnsigned(std::string_view text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// "WxH" with both sides from 1 to kMaxScreenSide.
bool ParseScreen(std::string_view text, int& width, int& height) {
    // Splits at the first x, so "1080x1920x2" leaves "1920x2" for the height, which ParseUnsigned
    // refuses. The outputs are written only once both sides have passed.
    const size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string_view::npos || !ParseUnsigned(text.substr(0, x), w) ||
        !ParseUnsigned(text.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxScreenSide ||
        h > kMaxScreenSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "L,B,W,H": four whole numbers, the width and height from 1.
bool ParseSafeArea(std::string_view text, engine::Rect& area) {
    uint64_t v[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The first three numbers end at a comma and the fourth takes all that is left, so a fifth
        // number makes the last piece unreadable and the text is refused.
        const size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos || !ParseUnsigned(text.substr(0, comma), v[i]) ||
            v[i] > kMaxScreenSide)
            return false;
        // After the fourth number comma equals text.size(), and removing one character more than
        // there is would be undefined; min caps it.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    if (v[2] < 1 || v[3] < 1) return false;
    area = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
            static_cast<float>(v[3])};
    return true;
}

}  // namespace

CommandLine::Parsed CommandLine::Parse(const std::vector<std::string>& args) {
    Parsed out;
    auto fail = [&](std::string why) {
        out.error = std::move(why);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only the first = splits, so "--data-dir=a=b" gives the value "a=b". "--lang=" gives an
        // empty value, which is not the same as none: it does not take the next argument as its
        // value.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--help" || name == "-h") {
            out.help = true;
            continue;
        }
        if (name == "--headless" || name == "--render" || name == "--resume") {
            // Without this, "--headless=false" would switch the option on.
            if (value) return fail(name + " takes no value");
            (name == "--headless" ? out.headless
             : name == "--render" ? out.boot.render
                                  : out.boot.resume) = true;
            continue;
        }
        static constexpr std::string_view kValued[] = {
            "--data-dir", "--seed", "--clock", "--lang", "--screen", "--settings", "--safe-area"};
        bool valued = false;
        // Membership is settled before the value is fetched, so a mistyped option is called
        // unknown rather than short of a value. A name added to kValued needs its own branch
        // below, or the last else takes it for --settings.
        for (std::string_view v : kValued) valued = valued || name == v;
        if (!valued) return fail("unknown option \"" + args[i] + "\"");
        if (!value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            // The next argument is taken as it stands, even when it begins with "--".
            value = args[++i];
        }
        const std::string& v = *value;
        if (name == "--data-dir") {
            if (v.empty()) return fail("--data-dir needs a folder");
            out.boot.dataDir = v;
        } else if (name == "--seed") {
            uint64_t seed = 0;
            if (!ParseUnsigned(v, seed))
                return fail("--seed needs a whole number from 0 up, not \"" + v + "\"");
            out.boot.seed = seed;
        } else if (name == "--clock") {
            // Only the form is checked here; the text itself is passed on, and StartClock parses
            // it again at boot.
            if (!engine::DeviceClock::Parse(v))
                return fail("--clock needs a date-time like 2026-12-23T10:30:00, not \"" + v +
                            "\"");
            out.boot.clock = v;
        } else if (name == "--lang") {
            if (v.empty()) return fail("--lang needs a language name, such as English");
            out.boot.lang = v;
        } else if (name == "--screen") {
            if (!ParseScreen(v, out.boot.screenWidth, out.boot.screenHeight))
                return fail("--screen needs WxH in pixels, such as 1080x1920, not \"" + v + "\"");
        } else if (name == "--safe-area") {
            engine::Rect area;
            if (!ParseSafeArea(v, area))
                return fail("--safe-area needs L,B,W,H in pixels, such as 0,102,1080,2133, not \"" +
                            v + "\"");
            out.boot.safeArea = area;
        } else {
            if (v.empty()) return fail("--settings needs a file");
            out.boot.settingsFile = v;
        }
    }
    // Checked after the loop because --headless and --screen may come later on the line than
    // --safe-area.
    if (out.boot.safeArea) {
        // A window changes size under the game; only a fixed screen keeps a safe area.
        if (!out.headless) return fail("--safe-area needs --headless");
        const engine::Rect& a = *out.boot.safeArea;
        // ParseScreen never accepts 0, so 0 here means that --screen was not given.
        const int width =
            out.boot.screenWidth > 0 ? out.boot.screenWidth : CommandLine::kHeadlessWidth;
        const int height =
            out.boot.screenHeight > 0 ? out.boot.screenHeight : CommandLine::kHeadlessHeight;
        // Touching the edge is allowed. The area 0,102,1080,2133 reaches up to 102 + 2133 = 2235,
        // so it fits a 1080x2235 screen but not the default height of 1920.
        if (a.x + a.width > static_cast<float>(width) ||
            a.y + a.height > static_cast<float>(height))
            return fail("--safe-area must lie within the " + std::to_string(width) + "x" +
                        std::to_string(height) + " screen");
    }
    return out;
}

// The defaults are typed out as text, so a change to kHeadlessWidth, kHeadlessHeight or the data
// folder has to be repeated here.
std::string CommandLine::Help() {
    return "usage: tilerise [--headless] [OPTIONS]\n"
           "\n"
           "  --headless       no window: read driver commands on stdin, answer JSON lines on "
           "stdout\n"
           "  --data-dir DIR   the folder of every store the game writes (default: "
           "$XDG_DATA_HOME/tilerise or ~/.local/share/tilerise)\n"
           "  --seed N         seed every random draw of the game (default: a random seed)\n"
           "  --clock T        the device's local clock at start, as 2026-12-23T10:30:00 (default: "
           "the real clock)\n"
           "  --lang L         the system language by English name, such as English, Korean or "
           "ChineseSimplified (default: English)\n"
           "  --screen WxH     screen size in pixels (default: 1080x1920)\n"
           "  --safe-area L,B,W,H  headless: the part of the screen no notch or bar covers, "
           "in pixels from the bottom-left (default: the whole screen)\n"
           "  --settings FILE  a settings file over the shipped one\n"
           "  --render         headless: draw every frame into a hidden window, for `shot`\n"
           "  --resume         open the stored unfinished game at once, as the title's button "
           "and the lobby's continue do (no stored game: the lobby)\n"
           "  --help           print this help\n";
}
