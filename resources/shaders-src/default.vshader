#version 330 core
// Positions arrive in normalised device coordinates already.
layout(std140, binding = 0) uniform resolution {
    vec4 u_resolution;
};

layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
#ifdef DUAL_TEXTURING
layout(location = 2) in vec2 a_texCoord0;
layout(location = 3) in vec2 a_texCoord1;
out vec2 v_texCoord0;
out vec2 v_texCoord1;
#else
layout(location = 2) in vec2 a_texCoord;
out vec2 v_texCoord;
#endif
out vec4 v_color;

void main() {
    gl_Position = a_position;
    v_color = a_color;
#ifdef DUAL_TEXTURING
    v_texCoord0 = a_texCoord0;
    v_texCoord1 = a_texCoord1;
#else
    v_texCoord = a_texCoord;
#endif
}
