#version 330 core
layout(binding = 0) uniform sampler2D s_texture;
layout(std140, binding = 2) uniform gauss_filter {
    vec4 stepSize;
    vec4 weight;
    vec4 renderTargetBounds;
};

in vec2 v_texCoord;
in vec2 v_direction;
out vec4 o_color;

vec4 tap(vec2 offset) {
    vec2 coordinate = clamp(v_texCoord + offset, renderTargetBounds.xy, renderTargetBounds.zw);
    return texture(s_texture, coordinate);
}

void main() {
    vec2 texel = v_direction / vec2(textureSize(s_texture, 0));
    vec4 sum = tap(vec2(0.0)) * weight.x;
#if LOOKUPS >= 3
    sum += (tap(texel * stepSize.y) + tap(-texel * stepSize.y)) * weight.y;
#endif
#if LOOKUPS >= 5
    sum += (tap(texel * stepSize.z) + tap(-texel * stepSize.z)) * weight.z;
#endif
#if LOOKUPS >= 7
    sum += (tap(texel * stepSize.w) + tap(-texel * stepSize.w)) * weight.w;
#endif
    o_color = sum;
}
