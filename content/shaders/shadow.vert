#version 300 es
// Depth from the sun only: the casters' placements, no surfaces.

layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aWorld;

uniform mat4 uLightViewProjection;

void main() { gl_Position = uLightViewProjection * aWorld * vec4(aPosition, 1.0); }
