#version 300 es
// Lit meshes, drawn instanced: every instance brings its model matrix, colour and properties.
// Faces are flat (one normal per triangle), so the light is worked out per vertex: the same
// picture as per pixel, with less for the rasteriser to carry across each triangle.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aParams;   // scrollX, scrollY, emission, unused
layout(location = 9) in vec3 aNormal0;  // the model's normal matrix
layout(location = 10) in vec3 aNormal1;
layout(location = 11) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform vec3 uToLight;     // unit vector towards the sun
uniform vec3 uSun;         // sun colour x intensity
uniform vec3 uAmbient;     // ambient colour x intensity
out vec2 vUv;
out vec4 vLit;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float facing = max(dot(normal, uToLight), 0.0);
    // The sun fills what the ambient leaves: a face turned to a full sun shows its base colour.
    vec3 light = uAmbient + (vec3(1.0) - uAmbient) * uSun * facing;
    vLit = vec4(aColor.rgb * (light + aParams.z), aColor.a);
    vUv = aUv + aParams.xy;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
