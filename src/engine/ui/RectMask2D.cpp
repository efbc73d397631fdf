/*
 * Registers a component without settings; its presence alone asks for clipping.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TILERISE_COMPONENT(RectMask2D);

}  // namespace engine
