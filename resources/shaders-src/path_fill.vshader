#version 330 core
layout(std140, binding = 0) uniform resolution {
    vec4 u_resolution;
};

layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
out vec4 v_color;

void main() {
    gl_Position = a_position;
    v_color = a_color;
}
