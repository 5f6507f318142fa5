#version 330 core
layout(binding = 0) uniform sampler2D s_texture;

in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;

void main() {
    vec4 texel = texture(s_texture, v_texCoord);
    o_color = vec4(mix(texel.rgb, v_color.rgb, v_color.a), texel.a);
}
