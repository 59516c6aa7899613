#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vLit;  // base colour, lit
out vec4 fragColor;
void main() {
    fragColor = vec4(min(vLit.rgb, vec3(1.0)), vLit.a);
}
