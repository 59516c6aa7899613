#version 300 es
precision mediump float;
// Textured meshes have a program of their own: a texture read that a flag skips still costs
// every pixel on a software rasteriser.
in vec2 vUv;
in vec4 vLit;  // base colour, lit
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vLit * texture(uTexture, vUv);
    fragColor = vec4(min(c.rgb, vec3(1.0)), c.a);
}
