/*
 * Registers the component; the height it carries is declared in the header.
 */
#include "board/BuildHeightInterpolation.h"

#include "engine/core/ComponentRegistry.h"

TILERISE_COMPONENT(BuildHeightInterpolation);
