#version 300 es
// Camera-facing particles, many a call: each instance's placement holds its
// centre (last column) and its size (first element).

layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aWorld;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aSurface;  // x: glow

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vUv;
out vec4 vColor;
out float vGlow;

void main() {
    vec3 centre = aWorld[3].xyz + (uCameraRight * aPosition.x + uCameraUp * aPosition.y) * aWorld[0].x;
    vUv = aUv;
    vColor = aColor;
    vGlow = aSurface.x;
    gl_Position = uViewProjection * vec4(centre, 1.0);
}
