/*
 * Frames the placed meshes and turns two opaque renderings of them into one picture with alpha.
 * Render first projects the vertices to find their extent on screen, then derives one scale and
 * origin from it, and both shots use these. Light and meshes must be set before Render, which
 * changes nothing in the object and can be repeated at other sizes.
 */
#include "ModelShot.h"

#include <algorithm>
#include <limits>

#include "SoftwareRaster.h"

namespace artgen {

ModelShot::ModelShot(float pitchDegrees, float yawDegrees)
    : pitch_(pitchDegrees), yaw_(yawDegrees) {}

void ModelShot::SetLight(float pitchDegrees, float yawDegrees, bool night) {
    lightPitch_ = pitchDegrees;
    lightYaw_ = yawDegrees;
    night_ = night;
}

void ModelShot::Add(const engine::Mesh& mesh, Vector3 offset) {
    placed_.push_back({&mesh, offset});
}

Image ModelShot::Render(int width, int height, Margins m, int quality, float maxScale) const {
    const int w = width * quality, h = height * quality;
    artpreview::SoftwareRaster probe(1, 1);
    // At scale 1 the extents come out in pixels per unit of scale, ready to divide into the room
    // below. Nothing is drawn here, so one pixel is enough.
    probe.SetCamera(pitch_, yaw_, 1);
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Placed& p : placed_)
        for (const Vector3& v : p.mesh->positions) {
            const float sx = probe.ScreenX(v + p.offset), sy = probe.ScreenY(v + p.offset);
            x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy),
            y1 = std::max(y1, sy);
        }
    // With no vertices the limits stay reversed. Returning a transparent picture also keeps a zero
    // extent out of the divisions below.
    if (x1 <= x0 || y1 <= y0) return Image(width, height);
    const float roomX = static_cast<float>(width) - m.left - m.right;
    const float roomY = static_cast<float>(height) - m.top - m.bottom;
    // The tighter axis decides: room of 100 × 80 for extents of 4 × 2 gives min(25, 40) = 25.
    float scale = std::min(roomX / (x1 - x0), roomY / (y1 - y0));
    if (maxScale > 0) scale = std::min(scale, maxScale);
    const float q = static_cast<float>(quality);
    const float originX = (m.left + roomX / 2 - (x0 + x1) / 2 * scale) * q;
    // y1 is the largest screen y, so it lands on the bottom margin. The factor q moves the origin
    // into the enlarged raster.
    const float originY = (static_cast<float>(height) - m.bottom - y1 * scale) * q;

    auto shoot = [&](engine::Color background) {
        artpreview::SoftwareRaster r(w, h);
        r.SetCamera(pitch_, yaw_, scale * q);
        r.SetLight(lightPitch_, lightYaw_, night_);
        r.Fill(background);
        for (const Placed& p : placed_) r.Draw(*p.mesh, p.offset, originX, originY, 0, 0, w, h);
        int ow = 0, oh = 0;
        return r.Downsampled(quality, ow, oh);
    };
    const std::vector<uint8_t> black = shoot({0, 0, 0, 1}), white = shoot({1, 1, 1, 1});
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = (static_cast<size_t>(y) * width + x) * 3;
            float open = 0;
            // If white and black differ by 64 in each channel, open is 192 and the coverage is 1 -
            // 192 / 765, about 0.75.
            for (int c = 0; c < 3; ++c) open += static_cast<float>(white[i + c] - black[i + c]);
            const float a = std::clamp(1 - open / (3 * 255.0f), 0.0f, 1.0f);
            // Premultiplied colour cannot exceed its alpha, and byte rounding could push it
            // slightly over, hence the caps.
            out.at(x, y) = {std::min(black[i] / 255.0f, a), std::min(black[i + 1] / 255.0f, a),
                            std::min(black[i + 2] / 255.0f, a), a};
        }
    return out;
}

}  // namespace artgen
