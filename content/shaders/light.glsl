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

// The 1/2.2 power through a square root, within 3/255 of it over [0, 1]: a
// power is two long series on a software rasteriser, a square root one step.
vec3 toOutput(vec3 linear) {
    vec3 c = toneMap(linear);
    return 1.138 * sqrt(c) - 0.138 * c;
}

// The sky seen along dir with the sun's glow (the sky adds the disc and the clouds).
vec3 skyColor(vec3 dir) {
    float up = max(dir.y, 0.0);
    vec3 sky = mix(uSkyHorizon, uSkyZenith, pow(up, 0.45));
    float towardsSun = max(dot(dir, uSunDirection), 0.0);
    float t2 = towardsSun * towardsSun;
    float t8 = t2 * t2 * t2 * t2;
    sky += uSunColor * 0.25 * (t8 * t8 * t8);  // the 24th power
    return sky;
}
