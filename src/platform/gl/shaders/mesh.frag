#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uToLight;     // unit vector towards the sun
uniform vec3 uSun;         // sun colour x intensity
uniform vec3 uAmbient;     // ambient colour x intensity
uniform sampler2D uTexture;
uniform float uTextured;   // 1 with a texture
uniform vec2 uScroll;      // "scrollX", "scrollY"
uniform float uEmission;   // "emission"
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uTextured > 0.5) base *= texture(uTexture, vUv + uScroll);
    float facing = max(dot(normalize(vNormal), uToLight), 0.0);
    // The sun fills what the ambient leaves: a face turned to a full sun shows its base colour.
    vec3 light = uAmbient + (vec3(1.0) - uAmbient) * uSun * facing;
    vec3 rgb = base.rgb * light + base.rgb * uEmission;
    fragColor = vec4(min(rgb, vec3(1.0)), base.a);
}
