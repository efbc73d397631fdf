// Geometry as the renderer draws it: flat-shaded triangles with a colour and a glow per
// vertex. Generators build meshes from parts; the renderer uploads them once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A triangle list in which every face has vertices of its own, so that its normal is the
// face's: low-poly models read as facets. Triangles wind counter-clockwise seen from the
// side their normal points to (normal = (b − a) × (c − a)).
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<float> emissive;  // 0..1 per vertex: lit windows and beacons glow at night
    std::vector<uint32_t> indices;
    Vector3 boundsMin, boundsMax;

    size_t TriangleCount() const { return indices.size() / 3; }
    void RecomputeBounds();
    // Appends other, moved by m (normals turned by m's rotation part).
    void Append(const Mesh& other, const Matrix4x4& m);

    // Face helpers for generators; they keep the bounds up to date. A face whose corners
    // (nearly) coincide or lie on one line adds nothing.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Color color, float glow = 0);
    // A flat convex polygon, its corners in winding order, split into a fan.
    void AddPolygon(const Vector3* corners, size_t count, Color color, float glow = 0);
};

// Meshes by name ("building/3/1024", "cell/0"), so that scene and template files can name a
// mesh that a generator makes. Generators register a provider per prefix; meshes are built
// on first use and shared.
class MeshLibrary {
public:
    using Provider = std::shared_ptr<const Mesh> (*)(const std::string& rest);
    static void RegisterProvider(const std::string& prefix, Provider p);
    static std::shared_ptr<const Mesh> Get(const std::string& name);
    static void Put(const std::string& name, std::shared_ptr<const Mesh> mesh);
};

}  // namespace engine
