#version 300 es
// Lit meshes, many copies a call: each instance brings its placement,
// colour and surface.

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aWorld;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aSurface;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // world units: keeps lit faces from shadowing themselves

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vSurface;
out vec4 vShadow;

void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    // The inverse transpose of rotation times scale, without an inverse.
    vec3 scale2 = vec3(dot(aWorld[0].xyz, aWorld[0].xyz), dot(aWorld[1].xyz, aWorld[1].xyz),
                       dot(aWorld[2].xyz, aWorld[2].xyz));
    vNormal = mat3(aWorld) * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vSurface = aSurface;
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
