#pragma once

#include "app/GameBoot.h"

// The game in the browser's page (builds with TILERISE_WEB_GAME): hands the frame loop to the
// page and returns only if it cannot start.
int RunWebGame(const BootOptions& options);
