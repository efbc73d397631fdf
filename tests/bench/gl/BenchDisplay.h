// The display the drawing and window benchmarks need, looked for once per program.
#pragma once

#include <string>

namespace glbench {

// Every benchmark here either draws with GL ES 3 or starts the game in a window, and both need
// a display; without one they must skip with the reason instead of crashing. The hidden
// context opened here proves that the display works and is the one the in-process drawing
// uses; it stays open (and current) until the program ends.
class BenchDisplay {
public:
    // True when the hidden GL ES 3 context is open and current; else why not, in one line
    // beginning "no display: ".
    static bool Open(std::string& why);
};

}  // namespace glbench
