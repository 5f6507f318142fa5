#version 330 core
layout(binding = 0) uniform sampler2D s_texture;

in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;

// Glyph atlases are single-channel (R8): the coverage is the red channel.
void main() {
    o_color = vec4(v_color.rgb, v_color.a * texture(s_texture, v_texCoord).r);
}
