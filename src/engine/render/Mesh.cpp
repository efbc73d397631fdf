/*
 * Builds flat-shaded geometry into a mesh's parallel vertex arrays and hands out finished meshes
 * by name. Faces arrive one at a time through AddPolygon, which AddTriangle also uses, or as whole
 * meshes through Append. Both extend the four vertex arrays in step and offset new indices by the
 * vertex count beforehand. The named meshes and their providers sit in one process-wide store,
 * which Get fills on demand and Put fills directly.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// Starts from a real vertex, so that the box does not take in the origin by accident; a mesh
// without vertices gets a zero box.
void Mesh::RecomputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vector3{};
        return;
    }
    boundsMin = boundsMax = positions[0];
    for (const Vector3& p : positions) {
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y),
                     std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y),
                     std::max(boundsMax.z, p.z)};
    }
}

void Mesh::Append(const Mesh& other, const Matrix4x4& m) {
    // Normals go through the inverse transpose, so that a squashed part keeps them at right
    // angles to its faces; a mirroring transform also flips the winding.
    Matrix4x4 inv = m.inverse();
    // Reading the inverse's columns as rows is the transpose. With x scaled by 2, inv.m[0] is 0.5,
    // so a normal along (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
    auto turnNormal = [&inv](Vector3 n) {
        return Vector3{inv.m[0] * n.x + inv.m[1] * n.y + inv.m[2] * n.z,
                       inv.m[4] * n.x + inv.m[5] * n.y + inv.m[6] * n.z,
                       inv.m[8] * n.x + inv.m[9] * n.y + inv.m[10] * n.z}
            .normalized();
    };
    // The triple product of the three axis columns is negative when the transform mirrors: a scale
    // of (-1, 1, 1) gives -1, while mirroring two axes gives +1 and keeps the winding.
    float det = Vector3::Dot(Vector3::Cross({m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}),
                             {m.m[8], m.m[9], m.m[10]});
    // Taken before the loop adds vertices: with 4 already here, other's triangle 0, 1, 2 becomes
    // 4, 5, 6.
    uint32_t base = static_cast<uint32_t>(positions.size());
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(m.MultiplyPoint(other.positions[i]));
        // Attributes that other lacks are filled in, so that the vertex arrays grow by the same
        // amount.
        normals.push_back(i < other.normals.size() ? turnNormal(other.normals[i]) : Vector3::up());
        colors.push_back(i < other.colors.size() ? other.colors[i] : Color::white());
        emissive.push_back(i < other.emissive.size() ? other.emissive[i] : 0.0f);
    }
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        if (det < 0) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
    RecomputeBounds();
}

void Mesh::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Color color, float glow) {
    Vector3 corners[3] = {a, b, c};
    AddPolygon(corners, 3, color, glow);
}

void Mesh::AddPolygon(const Vector3* corners, size_t count, Color color, float glow) {
    // Drop repeated corners (a cone's apex, a roof's ridge that shrank to a point).
    std::vector<Vector3> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (kept.empty() || (corners[i] - kept.back()).sqrMagnitude() > 1e-10f)
            kept.push_back(corners[i]);
    // The polygon is closed, so a last corner that meets the first is a repeat too. The limit is
    // on the squared distance: corners within 1e-5 units count as one.
    while (kept.size() > 1 && (kept.back() - kept.front()).sqrMagnitude() <= 1e-10f)
        kept.pop_back();
    size_t n = kept.size();
    if (n < 3) return;
    // Newell's normal: the polygon's area-weighted normal, true to its winding.
    Vector3 normal;
    // The sum's length is twice the area: the unit square (0,0), (1,0), (1,1), (0,1) in the xy
    // plane gives (0, 0, 2). Corners on one line sum to nearly zero and are dropped below.
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = kept[i];
        const Vector3& q = kept[(i + 1) % n];
        normal += Vector3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x),
                          (p.x - q.x) * (p.y + q.y)};
    }
    if (normal.sqrMagnitude() < 1e-12f) return;
    normal = normal.normalized();
    // A polygon that is not flat cannot share one normal: each triangle of its fan gets its own.
    if (n > 3) {
        // The flatness tolerance grows with the polygon, since rounding does too: at an extent of
        // 10, a corner may lie about 0.001 off the plane through the first corner.
        float extent = 0;
        for (size_t i = 1; i < n; ++i) extent = std::max(extent, (kept[i] - kept[0]).magnitude());
        for (size_t i = 1; i < n; ++i)
            if (std::fabs(Vector3::Dot(kept[i] - kept[0], normal)) > 1e-4f * extent + 1e-6f) {
                // The recursion ends after one level, because a triangle has n == 3 and skips this
                // test.
                for (size_t k = 1; k + 1 < n; ++k)
                    AddTriangle(kept[0], kept[k], kept[k + 1], color, glow);
                return;
            }
    }
    // The first face seeds the box; otherwise it would stretch from whatever the bounds held
    // before.
    if (positions.empty()) boundsMin = boundsMax = kept[0];
    uint32_t base = static_cast<uint32_t>(positions.size());
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = kept[i];
        positions.push_back(p);
        normals.push_back(normal);
        colors.push_back(color);
        emissive.push_back(glow);
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y),
                     std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y),
                     std::max(boundsMax.z, p.z)};
    }
    // Four corners give the triangles 0, 1, 2 and 0, 2, 3, which keep the polygon's winding.
    for (uint32_t i = 1; i + 1 < n; ++i)
        indices.insert(indices.end(), {base, base + i, base + i + 1});
}

namespace {
struct Library {
    std::unordered_map<std::string, MeshLibrary::Provider> providers;
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> meshes;
};
// A function-local static is built on the first call, so providers may register during static
// initialisation in any order of source files.
Library& L() {
    static Library l;
    return l;
}
}  // namespace

void MeshLibrary::RegisterProvider(const std::string& prefix, Provider p) {
    L().providers[prefix] = p;
}

// The cache is asked first, so a mesh stored with Put wins over a provider. Get does not return
// null unless a null was Put under that name.
std::shared_ptr<const Mesh> MeshLibrary::Get(const std::string& name) {
    auto& l = L();
    if (auto it = l.meshes.find(name); it != l.meshes.end()) return it->second;
    // "building/3/1024" splits into the prefix "building" and the rest "3/1024". Without a slash
    // the whole name is the prefix and the rest is empty.
    size_t slash = name.find('/');
    std::string prefix = name.substr(0, slash);
    std::shared_ptr<const Mesh> mesh;
    if (auto p = l.providers.find(prefix); p != l.providers.end())
        mesh = p->second(slash == std::string::npos ? std::string() : name.substr(slash + 1));
    if (!mesh) {
        engine::LogWarning("missing asset: mesh {}", name.c_str());
        mesh = std::make_shared<Mesh>();
    }
    l.meshes[name] = mesh;
    return mesh;
}

void MeshLibrary::Put(const std::string& name, std::shared_ptr<const Mesh> mesh) {
    L().meshes[name] = std::move(mesh);
}

}  // namespace engine
