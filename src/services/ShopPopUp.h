// The shop: the store music, and a delivery for a rewarded video.
#pragma once

#include "app/PopUpBase.h"

// The shop sells nothing for money; its one offer is a delivery paid by a video, open from
// the lobby, the board's shop icon and a booster that has run out. On the board it takes the
// banner away while it is open (it fills the screen) and brings it back when it closes; in
// the lobby, where the banner never shows, it leaves the banner alone.
class ShopPopUp : public PopUpBase {
public:
    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;

    void OnClick_Close();
    void OnClickDelivery();
};
