#version 300 es
precision highp float;
precision highp sampler2DShadow;

#include "light.glsl"

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;  // linear
in vec4 vSurface;  // roughness, metallic, lacquer, brake glow
in vec4 vShadow;

uniform vec3 uCameraPosition;
uniform vec3 uGroundAmbient;  // linear
uniform vec3 uSkyAmbient;     // linear
uniform float uFogStart;
uniform float uFogEnd;
uniform sampler2DShadow uShadowMap;
uniform bool uShadows;
uniform float uShadowTexel;
uniform int uShadowTaps;  // 1 or 4
uniform float uOpaque;    // 1 while opaque surfaces draw: they cover their pixels whole
uniform sampler2D uTexture;
uniform vec3 uEmissive;   // linear
uniform vec3 uBrakeGlow;  // linear, per unit of brake
uniform bool uLacquer;    // the sky's mirror on paint and glass; off on Low and below

out vec4 fragColor;

float sunlight() {
    if (!uShadows) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Filtered taps, each comparing a bilinear square: one leaves edges a
    // texel soft, four a few texels. The count is the same for every pixel,
    // so the loop runs only as often as asked.
    const vec2 kTaps[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    float spread = uShadowTaps > 1 ? uShadowTexel : 0.0;
    float lit = 0.0;
    for (int i = 0; i < uShadowTaps; ++i) lit += texture(uShadowMap, vec3(p.xy + kTaps[i] * spread, p.z));
    lit /= float(uShadowTaps);
    // Fades out towards the map's border instead of ending on a straight line.
    vec2 border = abs(p.xy * 2.0 - 1.0);
    return mix(lit, 1.0, smoothstep(0.85, 1.0, max(border.x, border.y)));
}

#ifdef LACQUERED
// A clear coat over the surface: the dark ground below the horizon, a band
// of town along it and the sky above, strongest at grazing angles, with a
// sharp glint of the sun.
vec3 lacquered(vec3 n, vec3 v, vec3 h, float sun) {
    vec3 r = reflect(-v, n);
    vec3 ground = uGroundAmbient * 1.6;
    vec3 skyline = mix(uGroundAmbient, uSkyHorizon, 0.45);
    vec3 env = mix(ground, skyline, smoothstep(-0.04, 0.0, r.y));
    env = mix(env, skyColor(r), smoothstep(0.04, 0.14, r.y));
    float edge = 1.0 - max(dot(n, v), 0.0);
    float edge2 = edge * edge;
    float fresnel = 0.05 + 0.95 * edge2 * edge2 * edge;
    float glint = pow(max(dot(n, h), 0.0), 900.0) * 40.0 * sun;
    return env * fresnel + uSunColor * glint;
}
#endif

void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    vec4 t = texture(uTexture, vUv);
    base *= vec4(toLinear(t.rgb), t.a);
#endif
    vec3 n = normalize(vNormal);
    vec3 toEye = uCameraPosition - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    float roughness = clamp(vSurface.x, 0.04, 1.0);
    float metallic = clamp(vSurface.y, 0.0, 1.0);

    float ndl = max(dot(n, uSunDirection), 0.0);
    float sun = ndl * sunlight();
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 diffuse = base.rgb * (1.0 - metallic);

    // Normalised Blinn-Phong with Schlick's Fresnel: tight, bright highlights
    // on smooth paint and glass, broad faint ones on rough surfaces.
    vec3 h = normalize(uSunDirection + v);
    float shininess = 2.0 / (roughness * roughness * roughness * roughness) - 2.0;
    vec3 f0 = mix(vec3(0.04), base.rgb, metallic);
    float edge = 1.0 - max(dot(h, v), 0.0);
    float edge2 = edge * edge;
    vec3 fresnel = f0 + (1.0 - f0) * (edge2 * edge2 * edge);
    float highlight = (shininess + 8.0) / 25.13 * pow(max(dot(n, h), 0.0), shininess);
    vec3 reflection = mix(uSkyHorizon, uSkyZenith, max(reflect(-v, n).y, 0.0)) * f0 * (1.0 - roughness);

    vec3 color = diffuse * (ambient + uSunColor * sun) + fresnel * highlight * uSunColor * sun + reflection;
#ifdef LACQUERED
    if (uLacquer) color += lacquered(n, v, h, sun) * vSurface.z;
#endif
    color += uEmissive + uBrakeGlow * vSurface.w;

    float fog = smoothstep(uFogStart, uFogEnd, distance);
    color = mix(color, skyColor(-v), fog * fog);
    fragColor = vec4(toOutput(color), max(base.a, uOpaque));
}
