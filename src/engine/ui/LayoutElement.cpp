/*
 * Passes the artist's sizes to the property visitor under fixed keys, which differ from some
 * member names; changing a key cuts off values stored under it.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TILERISE_COMPONENT(LayoutElement);

void LayoutElement::Properties(PropertyVisitor& v) {
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidthValue);
    v("minHeight", minHeightValue);
    v("preferredWidth", preferredWidthValue);
    v("preferredHeight", preferredHeightValue);
    v("flexibleWidth", flexibleWidthValue);
    v("flexibleHeight", flexibleHeightValue);
    v("layoutPriority", priority);
}

}  // namespace engine
