#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform vec3 uToLight;     // unit vector towards the sun
uniform vec3 uSun;         // sun colour x intensity
uniform vec3 uAmbient;     // ambient colour x intensity
uniform sampler2D uTexture;
uniform float uTextured;   // 1 with a texture
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uTextured > 0.5) base *= texture(uTexture, vUv + vParams.xy);
    float facing = max(dot(normalize(vNormal), uToLight), 0.0);
    // The sun fills what the ambient leaves: a face turned to a full sun shows its base colour.
    vec3 light = uAmbient + (vec3(1.0) - uAmbient) * uSun * facing;
    vec3 rgb = base.rgb * light + base.rgb * vParams.z;
    fragColor = vec4(min(rgb, vec3(1.0)), base.a);
}
