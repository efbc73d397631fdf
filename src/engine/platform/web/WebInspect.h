// What the page may read of the running game: for the browser tests and the budgets.
#pragma once

namespace engine {

class WebHost;

// Answers tilerise_inspect(line) from JavaScript, one JSON text per call:
//   state              the driver's `state`
//   find PATH          the driver's `find`
//   where PATH         the page point (CSS pixels from the canvas's top-left) a finger
//                      would press to reach PATH, as the driver's `tap` aims
//   frames             the main thread's milliseconds in each of the last frames, newest last
//   memory             the wasm heap's size in bytes
// Only reads: nothing here changes the game, its stores or its input.
void SetInspectedHost(WebHost* host);

}  // namespace engine
