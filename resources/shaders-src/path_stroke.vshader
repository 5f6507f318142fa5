#version 330 core
layout(std140, binding = 0) uniform resolution {
    vec4 u_resolution;
};

layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
// x: the edge the vertex lies on (-1 or +1); y: about 1 / the stroke's width in pixels.
layout(location = 2) in vec2 a_texCoord;
out vec4 v_color;
out vec2 v_edge;

void main() {
    gl_Position = a_position;
    v_color = a_color;
    v_edge = a_texCoord;
}
