#version 330 core
in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;

// Hue across, saturation falling downwards; the vertex colour carries the brightness.
vec3 hsvToRgb(float hue, float saturation, float value) {
    vec3 k = clamp(abs(mod(hue * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return value * mix(vec3(1.0), k, saturation);
}

void main() {
    vec3 rgb = hsvToRgb(clamp(v_texCoord.x, 0.0, 1.0), clamp(1.0 - v_texCoord.y, 0.0, 1.0), 1.0);
    o_color = vec4(rgb * v_color.rgb, v_color.a);
}
