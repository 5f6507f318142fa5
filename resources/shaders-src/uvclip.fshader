#version 330 core
layout(binding = 0) uniform sampler2D s_texture;

in vec4 v_limits;
in vec2 v_texCoord;
out vec4 o_color;

// The coordinate stays inside its rectangle (s0, t0, s1, t1) of a shared render target.
void main() {
    vec2 low = min(v_limits.xy, v_limits.zw);
    vec2 high = max(v_limits.xy, v_limits.zw);
    if (any(lessThan(v_texCoord, low)) || any(greaterThan(v_texCoord, high))) {
        discard;
    }
    o_color = texture(s_texture, v_texCoord);
}
