// A z-buffered triangle rasteriser for looking at generated models without a GPU: the
// same flat shading, light and emissive term as the game, seen through a fixed diagonal
// orthographic camera.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace artpreview {

using engine::Color;
using engine::Vector3;

// Draws meshes into an RGB picture. The camera looks down `pitch` degrees, turned `yaw`
// degrees about the vertical (the game's camera rotation (pitch, yaw, 0)); `scale` is
// pixels per world unit and `origin` the pixel where the world origin lands.
class SoftwareRaster {
public:
    SoftwareRaster(int width, int height);

    void SetCamera(float pitchDegrees, float yawDegrees, float scale);
    // The light's rotation, as the game's directional light is placed; night dims the light
    // so that only what glows stands out.
    void SetLight(float pitchDegrees, float yawDegrees, bool night);

    void Fill(Color c);
    void FillRect(int x0, int y0, int x1, int y1, Color c);
    // Draws mesh moved by offset, with its origin at pixel (originX, originY), clipped to
    // the rectangle [clipX0, clipX1) × [clipY0, clipY1).
    void Draw(const engine::Mesh& mesh, Vector3 offset, float originX, float originY, int clipX0,
              int clipY0, int clipX1, int clipY1);
    // Forgets depth inside a rectangle, so the next model there is drawn over everything.
    void ClearDepth(int x0, int y0, int x1, int y1);

    // Where a world point lands, relative to the origin pixel (y grows downwards).
    float ScreenX(Vector3 p) const { return Vector3::Dot(p, right_) * scale_; }
    float ScreenY(Vector3 p) const { return -Vector3::Dot(p, up_) * scale_; }

    // The picture shrunk by `factor` in each direction (box filter), as 8-bit RGB.
    std::vector<uint8_t> Downsampled(int factor, int& outWidth, int& outHeight) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    Color Shade(Color base, Vector3 normal, float glow) const;

    int width_, height_;
    std::vector<Color> pixels_;
    std::vector<float> depth_;
    Vector3 right_, up_, forward_;
    float scale_ = 1;
    Vector3 light_;
    bool night_ = false;
};

}  // namespace artpreview
