#version 300 es
precision mediump float;

in vec2 vUv;
in vec4 vColor;
in float vGlow;

out vec4 fragColor;

// A soft round puff; premultiplied, so that a glowing one adds its light and
// a plain one covers what is behind it.
void main() {
    float edge = 1.0 - smoothstep(0.15, 0.5, length(vUv - 0.5));
    float alpha = vColor.a * edge;
    fragColor = vec4(vColor.rgb * alpha, alpha * (1.0 - vGlow));
}
