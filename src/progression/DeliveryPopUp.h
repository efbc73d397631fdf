// The delivery: a closed present the player taps open for a random booster gift.
#pragma once

#include <string>

#include "app/PopUpBase.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The present is tapped once: the draw adds the gift and opens the reward popup over this
// one, and closing that closes the delivery too. The back key stays off from opening until
// the draw, so the gift cannot be skipped by accident.
class DeliveryPopUp : public PopUpBase {
public:
    engine::Ref<engine::Image> presentImage;
    // Sprite names of the interface atlas, set on the popup's template.
    std::string presentSprite = "icon_present";
    std::string presentOpenSprite = "icon_present_open";
    engine::Ref<engine::Text> txtDelivery;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;
    void OnClickPresent();

    void Properties(engine::PropertyVisitor& v) override;

protected:
    virtual int Kind() const;
    virtual const char* MessageId() const { return "delivery1"; }
    virtual void Draw();
    // Opening is drawn differently by the truck.
    virtual void OnOpened() {}
    // The present's button, below the popup.
    virtual const char* PresentPath() const { return "present"; }

private:
    void ShowPresent(const std::string& sprite);
    bool opened_ = false;
};
