#version 330 core
layout(std140, binding = 0) uniform resolution {
    vec4 u_resolution;
};

layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_limits;
layout(location = 2) in vec2 a_texCoord;
out vec4 v_limits;
out vec2 v_texCoord;

void main() {
    gl_Position = a_position;
    v_limits = a_limits;
    v_texCoord = a_texCoord;
}
