#version 330 core
layout(binding = 0) uniform sampler2D s_texture0;
layout(binding = 1) uniform sampler2D s_texture1;

in vec4 v_color;
in vec2 v_texCoord0;
in vec2 v_texCoord1;
out vec4 o_color;

// The second texture masks the first by its alpha.
void main() {
    vec4 texel = texture(s_texture0, v_texCoord0) * v_color;
    o_color = vec4(texel.rgb, texel.a * texture(s_texture1, v_texCoord1).a);
}
