// A picture of generated models with a transparent background, drawn on the CPU.
#pragma once

#include <vector>

#include "Image.h"
#include "engine/render/Mesh.h"

namespace artgen {

using engine::Vector3;

// Icons and thumbnails are the board's models seen through the board's camera, so they
// are drawn with the model preview's rasteriser (the game's flat shading and light). That
// rasteriser paints opaque pixels only; drawing the same shot over black and over white
// recovers each pixel's coverage (white − black = 1 − coverage) and its premultiplied
// colour (the shot over black), so the models can be laid over any background.
class ModelShot {
public:
    struct Margins {
        float left = 0, top = 0, right = 0, bottom = 0;  // pixels of the final picture
    };

    ModelShot(float pitchDegrees, float yawDegrees);
    void SetLight(float pitchDegrees, float yawDegrees, bool night);
    // The mesh is kept by pointer: it must outlive Render.
    void Add(const engine::Mesh& mesh, Vector3 offset);
    // Everything added, as large as fits inside the margins of a width × height picture,
    // centred across and standing on the bottom margin; supersampled `quality` times per
    // axis. maxScale caps the pixels per world unit (0: no cap).
    Image Render(int width, int height, Margins margins, int quality, float maxScale = 0) const;

private:
    struct Placed {
        const engine::Mesh* mesh;
        Vector3 offset;
    };
    float pitch_, yaw_;
    float lightPitch_ = 50, lightYaw_ = 30;
    bool night_ = false;
    std::vector<Placed> placed_;
};

}  // namespace artgen
