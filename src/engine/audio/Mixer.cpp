/*
 * Numbers voices from one counter shared by all mixers, starting at 1 because 0 means no voice.
 */
#include "engine/audio/Mixer.h"

namespace engine {

Mixer::Handle Mixer::NextHandle() {
    static Handle last = 0;
    return ++last;
}

}  // namespace engine
