#version 300 es
precision mediump float;

in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

out vec4 fragColor;

// Colours are already those of the screen: the interface is not lit.
void main() { fragColor = vColor * texture(uTexture, vUv); }
