/*
 * Projects triangles along a fixed view direction and keeps the nearest one at each pixel, in a
 * colour buffer and a depth buffer of equal size. SetCamera and SetLight store the axes and light
 * that Draw reads, so they must be called before the meshes they should affect. Draw shades a
 * triangle once and fills it pixel by pixel; Downsampled later averages the colours into bytes.
 * Filling changes colour alone and ClearDepth depth alone, so starting a used area afresh takes
 * both.
 */
#include "SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace artpreview {

namespace {

// The forward axis of a rotation (pitch about x, then yaw about y): +z turned.
Vector3 ForwardOf(float pitchDegrees, float yawDegrees) {
    return engine::Quaternion::Euler(pitchDegrees, yawDegrees, 0) * Vector3::forward();
}

}  // namespace

// depth_ takes its size from pixels_, which works because the class declares pixels_ first;
// members are built in that order. Depth starts at infinity so that the first triangle over a
// pixel passes the test.
SoftwareRaster::SoftwareRaster(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)),
      depth_(pixels_.size(), std::numeric_limits<float>::infinity()) {
    SetCamera(35, 45, 1);
    SetLight(50, 30, false);
}

// Stores the camera's axes as unit vectors, so a dot product with one gives a point's distance
// along it. Depths already in the buffer were measured along the old forward axis and are not
// converted, so clear them after turning the camera mid-picture.
void SoftwareRaster::SetCamera(float pitchDegrees, float yawDegrees, float scale) {
    engine::Quaternion q = engine::Quaternion::Euler(pitchDegrees, yawDegrees, 0);
    forward_ = q * Vector3::forward();
    right_ = q * Vector3::right();
    up_ = q * Vector3::up();
    scale_ = scale;
}

void SoftwareRaster::SetLight(float pitchDegrees, float yawDegrees, bool night) {
    // This is the direction the light travels, not the direction towards it, which is why Shade
    // negates the dot product.
    light_ = ForwardOf(pitchDegrees, yawDegrees);
    night_ = night;
}

void SoftwareRaster::Fill(Color c) { FillRect(0, 0, width_, height_, c); }

void SoftwareRaster::FillRect(int x0, int y0, int x1, int y1, Color c) {
    // Clamping lets callers pass rectangles that hang over the edge: x from -5 to 10 paints
    // columns 0 to 9. One wholly outside, or with its ends swapped, paints nothing.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_),
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void SoftwareRaster::ClearDepth(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_),
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            depth_[static_cast<size_t>(y) * width_ + x] = std::numeric_limits<float>::infinity();
}

Color SoftwareRaster::Shade(Color base, Vector3 normal, float glow) const {
    // Lambert plus ambient, then the emissive term pulls the colour towards its glowing self.
    float lambert = std::max(0.0f, -Vector3::Dot(normal, light_));
    // By day a face gets 0.48 turned away from the light and 1.10 facing it squarely; at night the
    // range is 0.18 to 0.40. Values over 1 stay in the buffer until Downsampled clamps them.
    float light = night_ ? 0.18f + 0.22f * lambert : 0.48f + 0.62f * lambert;
    Color lit{base.r * light, base.g * light, base.b * light, 1};
    // Does not depend on the light, so a part with glow 1 looks the same by day and night. A base
    // of 0.5 becomes 0.655.
    Color hot{std::min(1.0f, base.r * 1.15f + 0.08f), std::min(1.0f, base.g * 1.15f + 0.08f),
              std::min(1.0f, base.b * 1.15f + 0.08f), 1};
    return Color::LerpUnclamped(lit, hot, engine::Mathf::Clamp01(glow));
}

void SoftwareRaster::Draw(const engine::Mesh& mesh, Vector3 offset, float originX, float originY,
                          int clipX0, int clipY0, int clipX1, int clipY1) {
    clipX0 = std::max(clipX0, 0), clipY0 = std::max(clipY0, 0);
    clipX1 = std::min(clipX1, width_), clipY1 = std::min(clipY1, height_);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        // The first corner's normal, colour and glow stand for the whole triangle. Faces that
        // should differ therefore need vertices of their own.
        Vector3 n = mesh.normals[ia];
        // Faces turned away from the camera are not drawn: an inside-out part shows as a hole.
        if (Vector3::Dot(n, forward_) >= 0) continue;
        Vector3 p[3] = {mesh.positions[ia] + offset, mesh.positions[ib] + offset,
                        mesh.positions[ic] + offset};
        float sx[3], sy[3], sz[3];
        for (int k = 0; k < 3; ++k) {
            sx[k] = originX + ScreenX(p[k]);
            sy[k] = originY + ScreenY(p[k]);
            sz[k] = Vector3::Dot(p[k], forward_);
        }
        // Twice the signed area on screen. Triangles seen edge-on come out near zero and are
        // skipped, as the weights below divide by it.
        float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-8f) continue;
        Color c = Shade(mesh.colors[ia], n, mesh.emissive[ia]);
        int x0 = std::max(clipX0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        // The clip's right edge is exclusive but the loop includes x1, hence the minus one.
        int x1 = std::min(clipX1 - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        int y0 = std::max(clipY0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        int y1 = std::min(clipY1 - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Each weight is the share of the area opposite its corner, and dividing by the
                // signed area makes it positive inside for either winding. With corners (0,0),
                // (4,0), (0,4), pixel (1,1) is sampled at (1.5,1.5) and gets 0.25, 0.375 and
                // 0.375. A weight of exactly 0 counts as inside, so neighbours leave no gap along
                // a shared edge.
                float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Without perspective, depth varies linearly across the screen, so plain weighting
                // is exact.
                float z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
                size_t at = static_cast<size_t>(y) * width_ + x;
                // At equal depth the earlier triangle stays.
                if (z >= depth_[at]) continue;
                depth_[at] = z;
                pixels_[at] = c;
            }
    }
}

// The factor must be at least 1. Columns and rows left over by the division are dropped: 101
// pixels at factor 2 give 50.
std::vector<uint8_t> SoftwareRaster::Downsampled(int factor, int& outWidth, int& outHeight) const {
    outWidth = width_ / factor;
    outHeight = height_ / factor;
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * outHeight * 3);
    // Clamps after averaging, so an overlit pixel still brightens its neighbours' mean. Rounding
    // takes 0.5 to 128.
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(engine::Mathf::Clamp01(v) * 255.0f));
    };
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x) {
            float r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const Color& c =
                        pixels_[static_cast<size_t>(y * factor + dy) * width_ + x * factor + dx];
                    r += c.r, g += c.g, b += c.b;
                }
            float k = 1.0f / static_cast<float>(factor * factor);
            size_t at = (static_cast<size_t>(y) * outWidth + x) * 3;
            out[at] = byte(r * k), out[at + 1] = byte(g * k), out[at + 2] = byte(b * k);
        }
    return out;
}

}  // namespace artpreview
