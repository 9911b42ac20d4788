/*
 * Holds the shader text for four vertex and fragment pairs, where each vertex body's outputs feed
 * the inputs of the same name in its partner. The lit pair must be built with the same SPEC, UNLIT
 * and RECEIVE values on both sides, because those decide which varyings exist. It looks up shadows
 * by taking a world position, pushed out along the normal, through the light's matrix and
 * comparing it with a depth map. The sky builds its own triangle and needs no vertex data, while
 * particles take ready world positions.
 */
#include "platform/render/GlShaderSources.h"

namespace ty::shaders {

// The lit program comes in variants (GlRenderer::Lit): llvmpipe runs both sides of a branch
// for every pixel, so what a surface does not need is compiled out, not skipped. Matte
// surfaces are lit per vertex (low-poly faces look the same); highlights stay per pixel.
const char* const kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvST;
uniform float uNormalBias;
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTint;
uniform vec3 uGroundTint;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
#if SPEC
out vec3 vNormal;
#elif !UNLIT
out vec3 vAmbient;
out vec3 vDirect;
#endif
#if RECEIVE
out vec4 vLight;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vec3 n = normalize(uNormalMat * aNormal);
#if SPEC
    vNormal = n;
#elif !UNLIT
    vAmbient = uAmbient * mix(uGroundTint, uSkyTint, n.y * 0.5 + 0.5);
    vDirect = uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor;
#if RECEIVE
    vLight = uLightViewProj * vec4(w.xyz + n * uNormalBias, 1.0);
#endif
    gl_Position = uViewProj * w;
}
)";

// Shadow() divides by w, maps -1..1 to 0..1 and treats points outside the map as lit. The small
// depth offset keeps a surface from shadowing itself. With uShadowStrength 0.55, a fully blocked
// point keeps 0.45 of its direct light; ambient is not shadowed, which is why the vertex stage
// passes the two separately. Emission is added before fog, so distance hides glowing parts too.
// Fog from 20 to 60 gives 0.5 at distance 40, and the 0.001 floor avoids dividing by zero when
// start equals end.
const char* const kLitFs = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
#if SPEC
in vec3 vNormal;
#elif !UNLIT
in vec3 vAmbient;
in vec3 vDirect;
#endif
#if RECEIVE
in vec4 vLight;
#endif
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uSpec;          // strength, shininess
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uAmbient;
uniform vec3 uSkyTint;
uniform vec3 uGroundTint;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;           // start, end
out vec4 fragColor;

#if RECEIVE
float Shadow() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float d = p.z - 0.0008;
#if SHADOW_TAPS == 1
    float s = texture(uShadow, vec3(p.xy, d));
#else
    float s = 0.25 * (texture(uShadow, vec3(p.xy + vec2(-0.6, -0.6) * uShadowTexel, d)) +
                      texture(uShadow, vec3(p.xy + vec2( 0.6, -0.6) * uShadowTexel, d)) +
                      texture(uShadow, vec3(p.xy + vec2(-0.6,  0.6) * uShadowTexel, d)) +
                      texture(uShadow, vec3(p.xy + vec2( 0.6,  0.6) * uShadowTexel, d)));
#endif
    return mix(1.0, s, uShadowStrength);
}
#endif

void main() {
    vec4 base = texture(uTex, vUv) * uColor * vColor;
#if RECEIVE
    float sh = Shadow();
#else
    float sh = 1.0;
#endif
#if UNLIT
    vec3 c = base.rgb;
#elif SPEC
    vec3 n = normalize(vNormal);
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    vec3 amb = uAmbient * mix(uGroundTint, uSkyTint, n.y * 0.5 + 0.5);
    vec3 c = base.rgb * (amb + uLightColor * ndl * sh);
    vec3 v = normalize(uCamPos - vWorld);
    vec3 h = normalize(l + v);
    float spec = uSpec.x * pow(max(dot(n, h), 0.0), uSpec.y) * sh * step(0.0, ndl);
    // A soft rim keeps dark sides readable against the sky.
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
    c += uLightColor * spec + rim * uSkyTint * base.rgb;
#else
    vec3 c = base.rgb * (vAmbient + vDirect * sh);
#endif
    c += uEmission;
#if FOG
    float f = clamp((length(vWorld - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
#endif
    fragColor = vec4(c, base.a);
}
)";

// Position stays at location 0 as in the lit program, so one vertex layout can serve both; uMvp
// goes straight from object to clip space.
const char* const kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

// The colour is a constant filler: the depth comes from gl_Position, and nothing here overrides
// it.
const char* const kDepthFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
// screen. Depth is exactly the far plane, so a depth test against a buffer cleared to 1 must
// accept equal values.
const char* const kSkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojecting the near and far points of a pixel and subtracting them leaves the view direction.
// The ground colour is reached in full at d.y = -1/6. Adding 0.12 to the cloud divisor keeps it
// above zero at the horizon. A cover of 0.4 turns noise from 0.6 to 0.9 into cloud, and a cover of
// 0 gives none. Clouds are mixed in after the sun, so they dim its disc.
const char* const kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;        // towards the sun
uniform vec3 uSunColor;      // of its disc and glow; black: none
uniform vec4 uClouds;        // cover (0-1), brightness, offset x, offset z
uniform sampler2D uCloudTex;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55))
                        : mix(uHorizon, uGround, min(-d.y * 6.0, 1.0));
    float up = max(d.y, 0.0);
    // A wide glow and a sharp disc round the sun.
    float s = max(dot(d, uSunDir), 0.0);
    c += uSunColor * (pow(s, 24.0) * 0.25 + smoothstep(0.9993, 0.9996, s) * 1.5);
    // Clouds on a plane overhead: its texture thins out with the cover and fades at the horizon.
    vec2 p = d.xz / (up + 0.12) * 0.18 + uClouds.zw;
    float n = texture(uCloudTex, p).r;
    float k = smoothstep(1.0 - uClouds.x, 1.0 - uClouds.x + 0.3, n) * smoothstep(0.0, 0.06, up);
    c = mix(c, mix(uHorizon, vec3(1.0), 0.6) * uClouds.y, k * 0.85);
    fragColor = vec4(c, 1.0);
}
)";

// There is no model matrix: corners must arrive in world space, already turned to the camera.
const char* const kParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// Neither light nor fog applies; alpha passes through, so fading shows only with blending on.
const char* const kParticleFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace ty::shaders
