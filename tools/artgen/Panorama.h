// The lobby's panorama behind the stage cards: the seven cities side by side, one after the
// other, as one long skyline ("UI Textures/panorama1".."panorama7").
#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace artgen {

// The lobby moves the panorama by kSlot pixels per stage, so each city owns a kSlot-wide
// slot, centred where the lobby stops for its stage; the skies and the ground blend from one
// city into the next between the slots, so the picture is one landscape while it slides. The
// strip is cut into seven pieces (GPUs need not take a texture this wide), one per slot, the
// first and last kMargin wider so that a screen wider than a slot never sees past an end.
// Every row of the sky ends in kTopColour, the lobby's background above the panorama.
class Panorama {
public:
    static constexpr int kSlot = 1024;
    static constexpr int kMargin = 64;
    static constexpr int kHeight = 640;
    static constexpr int kStages = 7;

    // The whole strip, kStages · kSlot + 2 · kMargin wide.
    static Image Render();
    // The piece of stage (0-6): its slot, with the margin for the first and the last.
    static Image Piece(const Image& strip, int stage);
    // Writes the pieces as one-sprite atlases "<assets>/UI Textures/panorama<N>" (.png,
    // .json, sprite "panorama").
    static bool Write(const std::string& assets, const std::vector<Image>& pieces);
};

}  // namespace artgen
