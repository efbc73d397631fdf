// Sharing a picture from the browser.
#pragma once

#include "engine/sdk/Share.h"

namespace engine {

// The Web Share API with the picture as a PNG file where the browser can share files (a
// phone's share sheet), else a download of the file. The sheet answers later; done runs
// then, at the end of a frame like every share's. A sheet the player dismisses is no
// failure of the game, but nothing was shared: the result says so.
class WebShare final : public Share::Backend {
public:
    void ShareImage(std::shared_ptr<const Texture> picture, const Share::Request& request,
                    Share::Done done) override;
};

}  // namespace engine
