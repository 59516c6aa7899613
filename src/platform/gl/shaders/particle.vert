#version 300 es
// Billboards: the corners are already placed in the world facing the camera.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;   // -1..1 across the disc
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
