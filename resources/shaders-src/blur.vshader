#version 330 core
layout(std140, binding = 0) uniform resolution {
    vec4 u_resolution;
};

layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_texCoord;
out vec2 v_texCoord;
out vec2 v_direction;

void main() {
    gl_Position = a_position;
    v_texCoord = a_texCoord;
#ifdef HORIZONTAL_PASS
    v_direction = vec2(1.0, 0.0);
#else
    v_direction = vec2(0.0, 1.0);
#endif
}
