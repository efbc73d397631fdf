/*
 * Registers the listener component; its inline static settings need no definition here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TILERISE_COMPONENT(AudioListener);

}  // namespace engine
