#version 300 es
// Lit meshes, drawn instanced: every instance brings its model matrix, colour and properties.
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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
