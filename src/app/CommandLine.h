// The program's command line: the options of a run, shared by the window and the driver.
#pragma once

#include <string>
#include <vector>

#include "app/GameBoot.h"

// The desktop game and `tilerise --headless` take the same options, and a bad one should
// stop the program with a reason before anything starts, never be half applied. So the
// whole line is read into BootOptions first, here, where tests can reach it.
class CommandLine {
public:
    struct Parsed {
        BootOptions boot;
        bool headless = false;
        bool help = false;
        std::string error;  // set when the line cannot be used
    };

    // The driver's screen when --screen is not given.
    static constexpr int kHeadlessWidth = 1080, kHeadlessHeight = 1920;

    // The arguments after the program's name; options as "--name VALUE" or "--name=VALUE".
    static Parsed Parse(const std::vector<std::string>& args);
    static std::string Help();
};
