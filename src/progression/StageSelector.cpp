/*
 * Awake hooks the button on the dot's own object, and a tap then hands mIndex to the lobby. When
 * there is no main scene, the tap does nothing.
 */
#include "progression/StageSelector.h"

#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

TILERISE_COMPONENT(StageSelector);

void StageSelector::Awake() {
    mImage = gameObject()->GetComponent<engine::Image>();
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener([this] { OnClick(); });
}

void StageSelector::OnClick() {
    if (MainScene* lobby = SceneHandler::Instance()->mainScene()) lobby->OnClickSelector(mIndex);
}
