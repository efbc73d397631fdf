// A view into the 3D scene: where the renderer draws from, and what a screen point picks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

// The board is seen through an orthographic camera, popups through another, and the
// level-clear production switches to a third, so every camera carries its own clear, draw
// order, layer mask and viewport. The same object answers both the renderer (view and
// projection) and the pointer (rays through screen points), so drawing and picking can
// never disagree. View space follows GL: x right, y up, looking down -z; world space has
// the camera looking along its transform's forward (+z).
class Camera : public Component {
public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    bool orthographic = true;
    float orthographicSize = 5;  // half the view height, in world units
    float fieldOfView = 60;      // vertical, in degrees, when perspective
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // draw order: lower first
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;       // layer bits
    Rect rect{0, 0, 1, 1};      // viewport, as fractions of the target
    std::string targetTexture;  // RenderTexture name; empty: the screen

    // The target's size in pixels (the screen, or the render texture) and the viewport in it.
    Vector2 TargetSize() const;
    Rect pixelRect() const;
    float aspect() const;
    // Whether objects of that layer show through this camera.
    bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 &&
               ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
    }

    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;

    // Screen points are pixels of the target from its bottom-left corner; z is the distance
    // along the view direction (ignored by ScreenPointToRay, whose ray starts on the near
    // plane).
    Ray ScreenPointToRay(Vector3 screenPx) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera in an active object, by depth (stable for equal depths).
    static std::vector<Camera*> allCameras();

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
