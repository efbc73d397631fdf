/*
 * Switches a tile between its child models by name. Both setValue forms go through ShowOnly, which
 * also stores value and power; the three-argument form first reports to the gallery and the
 * achievements. The number labels are toggled separately, and EnableNumber relies on the value
 * stored last.
 */
#include "board/LandTile.h"

#include <cmath>
#include <string>

#include "board/BuildHeightInterpolation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "progression/GalleryMnager.h"
#include "progression/StageManager.h"
#include "saves/SocialManager.h"

TILERISE_COMPONENT(LandTile);

namespace {

std::string ModelName(int value) { return "metro-" + std::to_string(value); }

// The truncated quotient of the logarithms, as the numbers have always been computed.
int PowerOf(int value) {
    // Zero and negative values give 0 without reaching the logarithm, which has no finite result
    // there.
    return value > 0 ? static_cast<int>(std::log10(static_cast<double>(value)) / 0.30103) : 0;
}

}  // namespace

engine::GameObject* LandTile::ShowOnly(int _value) {
    value = _value;
    power = PowerOf(_value);
    const std::string wanted = ModelName(_value);
    engine::GameObject* shown = nullptr;
    for (const auto& child : gameObject()->children()) {
        const bool match = child->name() == wanted;
        child->SetActive(match);
        // The loop runs on after a match, because the siblings behind it still have to be switched
        // off.
        if (match) shown = child.get();
    }
    return shown;
}

void LandTile::setValue(int _value, float _iX, float _iY) {
    GalleryMnager::Instance()->SaveGalleryData(true, StageManager::Instance()->iSelectStage, _value,
                                               true);
    SocialManager::Instance()->UnlockAchievement(_value);
    ShowOnly(_value);
    iX = _iX;
    iY = _iY;
}

void LandTile::setValue(int _value) {
    engine::GameObject* model = ShowOnly(_value);
    // Without a matching model every child is already off, and value and power keep the new
    // number.
    if (!model) return;
    const auto* height = model->GetComponent<BuildHeightInterpolation>();
    model->transform()->localPosition = {0, height ? height->heightInterpolation : 0.0f, 0};
}

void LandTile::EnableNumber() {
    if (engine::Transform* number = transform()->Find(ModelName(value) + "/number"))
        number->gameObject()->SetActive(true);
}

void LandTile::DisableNumber() {
    // Goes through all models, whereas EnableNumber reaches only that of the current value, such
    // as metro-8/number for 8.
    for (const auto& child : gameObject()->children())
        if (engine::Transform* number = child->transform()->Find("number"))
            number->gameObject()->SetActive(false);
}

void LandTile::Properties(engine::PropertyVisitor& v) {
    v("value", value);
    v("power", power);
    v("iX", iX);
    v("iY", iY);
}
