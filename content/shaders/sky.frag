#version 300 es
precision highp float;

#include "light.glsl"

in vec3 vRay;
out vec4 fragColor;

void main() { fragColor = vec4(toOutput(skyColor(normalize(vRay), true)), 1.0); }
