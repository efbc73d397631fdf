// The desktop game: a window, the game booted into it, and the frame loop until it closes.
#pragma once

#include "app/GameBoot.h"

// Runs the game in a desktop window until the window closes or the game quits. Returns the
// process exit code: 0 after a normal end, 2 when there is no display to open a window on,
// 1 when the display cannot give an OpenGL ES 3.0 context.
int RunNativeGame(const BootOptions& opts);
