#version 300 es
precision highp float;
// Smooths the stairs of edges in a view drawn without multisampling, while it
// is scaled onto the screen: where the brightness of the corners around a
// pixel differs, it averages along the edge (across the brightness slope),
// up to a few texels, and keeps the wider average only while it stays within
// the brightness of its neighbours (else a thin line would smear).

uniform sampler2D uView;
uniform vec2 uTexel;  // one texel of the view, in 0..1

in vec2 vUv;
out vec4 fragColor;

const float kFlatRange = 0.0625;  // too little contrast to be an edge worth the lookups
const float kSoftest = 1.0 / 128.0;
const float kSoften = 1.0 / 8.0;
const float kWidest = 8.0;  // texels

float brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

vec3 at(vec2 uv) { return texture(uView, uv).rgb; }

void main() {
    vec3 middle = at(vUv);
    float m = brightness(middle);
    float nw = brightness(at(vUv + vec2(-0.5, 0.5) * uTexel));
    float ne = brightness(at(vUv + vec2(0.5, 0.5) * uTexel));
    float sw = brightness(at(vUv + vec2(-0.5, -0.5) * uTexel));
    float se = brightness(at(vUv + vec2(0.5, -0.5) * uTexel));
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(kFlatRange * hi, kSoftest * 4.0)) {
        fragColor = vec4(middle, 1.0);
        return;
    }
    // Along the edge: at right angles to the way brightness falls.
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.25 * kSoften, kSoftest);
    float shortest = min(abs(along.x), abs(along.y)) + damp;
    along = clamp(along / shortest, -kWidest, kWidest) * uTexel;
    vec3 near = 0.5 * (at(vUv - along / 6.0) + at(vUv + along / 6.0));
    vec3 far = 0.5 * near + 0.25 * (at(vUv - along * 0.5) + at(vUv + along * 0.5));
    float f = brightness(far);
    fragColor = vec4(f < lo || f > hi ? near : far, 1.0);
}
