// Shared by the sky and the lit surfaces: one sun, a sky gradient, the
// highlight roll-off and the sRGB encoding of the output.

uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;      // linear
uniform vec3 uSkyZenith;     // linear
uniform vec3 uSkyHorizon;    // linear

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// Authored colours pass unchanged; only light above the knee rolls off
// towards white, so bright sun on pale paint does not clip flat.
vec3 toneMap(vec3 c) {
    const float knee = 0.6;
    vec3 over = max(c - knee, vec3(0.0));
    vec3 rolled = knee + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
    return mix(c, rolled, step(vec3(knee), c));
}

vec3 toOutput(vec3 linear) { return pow(toneMap(linear), vec3(1.0 / 2.2)); }

// The sky seen along dir; with the sun's disc or, for fog, only its glow.
vec3 skyColor(vec3 dir, bool disc) {
    float up = max(dir.y, 0.0);
    vec3 sky = mix(uSkyHorizon, uSkyZenith, pow(up, 0.45));
    float towardsSun = max(dot(dir, uSunDirection), 0.0);
    sky += uSunColor * 0.25 * pow(towardsSun, 24.0);
    if (disc) sky += uSunColor * 4.0 * smoothstep(0.9993, 0.9996, towardsSun);
    return sky;
}
