#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::Properties(PropertyVisitor& v) {
    Transform::Properties(v);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
}

}  // namespace engine
