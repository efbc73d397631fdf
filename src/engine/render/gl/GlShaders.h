// The renderer's shaders, GLSL ES 3.00 as both GL ES 3 and WebGL 2 take it.
#pragma once

#include <string>

namespace engine::glsl {

// What both vertex shaders share: the version line, and linear fog in view depth (uFog:
// start, end, on) as the part of a colour that stays after fogging.
inline constexpr const char* kVertexPrelude = R"(#version 300 es
uniform mat4 uView;
uniform vec3 uFog;
out float vFogKeep;
float FogKeep(vec4 world) {
    float depth = -(uView * world).z;
    float span = max(uFog.y - uFog.x, 1e-4);
    return uFog.z > 0.5 ? clamp((uFog.y - depth) / span, 0.0, 1.0) : 1.0;
}
)";

// A vertex shader's full source from its body.
inline std::string VertexSource(const char* body) { return std::string(kVertexPrelude) + body; }

// Meshes, drawn instanced: each instance brings its model matrix, tint, glow and whether
// light falls on it. Normals go through the cofactor matrix (the inverse transpose up to a
// factor), so squashed models keep their shading.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec2 iGlowLit;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float side = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    vec3 n = normalize(cofactor * aNormal) * side;
    vec4 base = aColor * iTint;
    vec3 light = iGlowLit.y > 0.5 ? uAmbient + uLightColor * max(dot(n, uToLight), 0.0) : vec3(1.0);
    vColor = vec4(base.rgb * light + base.rgb * aGlow * iGlowLit.x, base.a);
    vFogKeep = FogKeep(world);
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
uniform vec3 uFogColor;
in vec4 vColor;
in float vFogKeep;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uFogColor, vColor.rgb, vFogKeep), vColor.a);
}
)";

// Textured, coloured quads: the interface (in screen pixels), 3D text and particles (in world
// space, with fog). MODE picks how the texture is read: 0 colour, 1 coverage in the red
// channel, 2 a signed distance in the red channel with its edge at one half, 3 no texture.
// Each mode, blend and fog is a program of its own (QuadFragmentSource): a software GL runs
// every side of a branch for every pixel, so one shader choosing at run time would sample and
// smooth the edges of even plain coloured panels.
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vUv = aUv;
    vColor = aColor;
    vFogKeep = FogKeep(world);
}
)";

inline constexpr const char* kQuadFragmentBody = R"(
precision highp float;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
in vec2 vUv;
in vec4 vColor;
in float vFogKeep;
out vec4 fragColor;
void main() {
#if MODE == 3
    vec4 c = vColor;
#else
    vec4 t = texture(uTexture, vUv);
#if MODE == 0
    vec4 c = vColor * t;
#elif MODE == 1
    vec4 c = vec4(vColor.rgb, vColor.a * t.r);
#else
    // The edge stays about one pixel soft at any scale.
    float w = max(fwidth(t.r) * 0.75, 1.0 / 255.0);
    vec4 c = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, t.r));
#endif
#endif
    // Fog hides an added glow by dimming it, and a blended quad by its colour.
#if FOG && ADDITIVE
    c.a *= vFogKeep;
#elif FOG
    c.rgb = mix(uFogColor, c.rgb, vFogKeep);
#endif
    fragColor = c;
}
)";

// The quad fragment shader for one mode (as above), blend (added or not) and fog (on or off).
inline std::string QuadFragmentSource(int mode, bool additive, bool fog) {
    return "#version 300 es\n#define MODE " + std::to_string(mode) + "\n#define ADDITIVE " +
           (additive ? "1" : "0") + "\n#define FOG " + (fog ? "1" : "0") + "\n" + kQuadFragmentBody;
}

}  // namespace engine::glsl
