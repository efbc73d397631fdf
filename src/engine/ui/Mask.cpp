/*
 * Passes the choice of drawing the mask's own image to the visitor.
 */
#include "engine/ui/Mask.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TILERISE_COMPONENT(Mask);

void Mask::Properties(PropertyVisitor& v) { v("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
