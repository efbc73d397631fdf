#include "app/ScrollBarSize.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"

TILERISE_COMPONENT(ScrollBarSize);

void ScrollBarSize::OnEnable() { StartCoroutine(ResetHandle()); }

// Stops with the object: a bar put away within the delay is reset when it next shows.
engine::Coroutine ScrollBarSize::ResetHandle() {
    co_await engine::WaitForSeconds(kDelaySeconds);
    if (auto* bar = gameObject()->GetComponent<engine::Scrollbar>()) bar->set_size(0);
}
