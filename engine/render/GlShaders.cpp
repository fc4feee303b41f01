/*
 * Holds the GLSL 3.30 sources, as vertex and fragment pairs, for meshes, batches, shadow depth and
 * outlines. Uniform names must match the strings in FindUniforms, because a mismatch only shows up
 * as location -1. Attribute locations are shared: 0 position, 1 normal, 2 uv, 3 colour, and each
 * shader declares just those it reads.
 */
#include "engine/render/GlInternal.h"

namespace engine::gl {

// uUvScaleOffset holds scale in xy and offset in zw: with (0.5, 0.5, 0.5, 0), uv (1, 1) becomes
// (1, 0.5). The normal is left unnormalised, since interpolation changes its length and the
// fragment shader normalises it anyway.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowViewProj;
uniform vec4 uUvScaleOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vColor = aColor;
    vShadowPos = uShadowViewProj * world;
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uUseShadows;
uniform int uLit;
out vec4 fragColor;
float Shadow(vec3 n) {
    if (uUseShadows == 0)
        return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0)
        return 1.0;
    float bias = max(0.0015 * (1.0 - dot(n, -uLightDir)), 0.0005);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 0.5 * texel, p.z - bias));
    return mix(1.0, lit * 0.25, uShadowStrength);
}
void main() {
    vec4 albedo = uColor * vColor * texture(uTexture, vUv);
    if (uLit == 0) {
        fragColor = albedo;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 rgb = albedo.rgb * (uAmbient + uLightColor * diffuse * Shadow(n)) + uEmission;
    fragColor = vec4(rgb, albedo.a);
}
)";

// Skips location 1 because batches are unlit; uv and colour keep the mesh shader's locations.
const char* const kBatchVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvScaleOffset;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vColor = aColor;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// Discarding nearly transparent fragments, such as alpha 0.003, also keeps them from writing depth
// or stencil.
const char* const kBatchFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor * texture(uTexture, vUv);
    if (c.a < 0.004)
        discard;
    fragColor = c;
}
)";

// Needs uViewProj set to the light's matrix, matching the mesh shader's uShadowViewProj, or the
// depth comparison there is meaningless.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// Empty on purpose: depth is written without any fragment output.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Pushes each vertex away from the object's origin as seen on screen, a fixed number of pixels: unlike
// pushing along normals this keeps hard-edged meshes (boxes) closed; it suits the convex parts outlined.
const char* const kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uWidth;
uniform vec2 uViewport;
void main() {
    vec4 clip = uViewProj * uModel * vec4(aPosition, 1.0);
    vec4 centre = uViewProj * uModel * vec4(0.0, 0.0, 0.0, 1.0);
    vec2 away = (clip.xy / clip.w - centre.xy / centre.w) * uViewport;
    if (dot(away, away) > 1e-8)
        clip.xy += normalize(away) * (uWidth * 2.0 / uViewport) * clip.w;
    gl_Position = clip;
}
)";

// Flat colour, with no texture, vertex colour or lighting.
const char* const kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

} // namespace engine::gl
