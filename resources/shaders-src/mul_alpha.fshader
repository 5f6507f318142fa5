#version 330 core
layout(binding = 0) uniform sampler2D s_texture;

in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;

// Only alpha matters: the blend keeps the target colour and scales its alpha.
void main() {
    o_color = vec4(0.0, 0.0, 0.0, texture(s_texture, v_texCoord).a * v_color.a);
}
