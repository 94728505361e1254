// Meshes drawn instanced: each instance brings its model matrix, colour and texture transform.
// Normals use the model matrix divided by its squared axis scales (the inverse transpose for any
// rotation with scale).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aUVTransform;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
flat out vec4 vColour;
#if SHADOWS
uniform mat4 uLightMatrix;
uniform float uNormalOffset;
out vec3 vShadow;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vWorld = world.xyz;
    vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
    vUV = aUV * aUVTransform.xy + aUVTransform.zw;
    vColour = aColour;
#if SHADOWS
    vShadow = (uLightMatrix * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProjection * world;
}
