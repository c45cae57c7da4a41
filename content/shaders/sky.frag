#version 300 es
precision highp float;

#include "light.glsl"

in vec3 vRay;
out vec4 fragColor;

uniform sampler2D uClouds;  // red: broad banks, green: smaller puffs; both tile
uniform bool uCloudPuffs;   // the second layer, left out on Low and below

// Clouds on a flat layer overhead: thin towards the horizon, lit from the
// sun's side, greyer in their thick cores.
vec3 withClouds(vec3 sky, vec3 dir) {
    vec2 p = dir.xz / (dir.y + 0.06);
    float density = texture(uClouds, p * 0.03 + vec2(0.13, 0.41)).r;
    if (uCloudPuffs) density = density * 0.62 + texture(uClouds, p * 0.11 + vec2(0.31, 0.67)).g * 0.38;
    float cover = smoothstep(0.48, 0.7, density) * smoothstep(0.0, 0.07, dir.y);
    float towardsSun = max(dot(dir, uSunDirection), 0.0);
    vec3 lit = uSunColor * (0.82 + 0.3 * towardsSun * towardsSun);
    vec3 core = uSkyHorizon * 0.7 + vec3(0.12);
    return mix(sky, mix(lit, core, smoothstep(0.62, 0.9, density)), cover);
}

void main() {
    vec3 dir = normalize(vRay);
    vec3 sky = skyColor(dir);
    if (dir.y > 0.0) sky = withClouds(sky, dir);
    // The sun's disc over the clouds: they are thin where it stands.
    float towardsSun = max(dot(dir, uSunDirection), 0.0);
    sky += uSunColor * 4.0 * smoothstep(0.9990, 0.9994, towardsSun);
    fragColor = vec4(toOutput(sky), 1.0);
}
