#version 330 core
layout(binding = 0) uniform sampler2D s_texture;

in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;

void main() {
    float alpha = texture(s_texture, v_texCoord).a;
    o_color = vec4(v_color.rgb * alpha, v_color.a);
}
