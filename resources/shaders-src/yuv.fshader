#version 330 core
layout(binding = 0) uniform sampler2D s_textureY;
layout(binding = 1) uniform sampler2D s_textureU;
layout(binding = 2) uniform sampler2D s_textureV;

in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;

// The planes are single-channel textures.
#ifdef ALPHA_TEXTURES
#define PLANE(s) texture(s, v_texCoord).a
#else
#define PLANE(s) texture(s, v_texCoord).r
#endif

// Video-range BT.601.
void main() {
    float y = 1.1643 * (PLANE(s_textureY) - 0.0625);
    float u = PLANE(s_textureU) - 0.5;
    float v = PLANE(s_textureV) - 0.5;
    vec3 rgb = vec3(y + 1.5958 * v, y - 0.39173 * u - 0.8129 * v, y + 2.017 * u);
    o_color = vec4(clamp(rgb, 0.0, 1.0), 1.0) * v_color;
}
