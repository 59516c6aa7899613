#version 300 es
precision mediump float;
in float vT;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    // Half a step of noise hides the bands of an 8-bit gradient.
    highp float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = mix(uBottom, uTop, clamp(vT, 0.0, 1.0)) + vec4(vec3((n - 0.5) / 255.0), 0.0);
}
