#version 330 core
in vec4 v_color;
in vec2 v_edge;
out vec4 o_color;

// Both edges of the stroke are smoothed over about a pixel: u runs from 0 on one edge to 2 on the other.
void main() {
    float u = v_edge.x + 1.0;
    float f = 0.5 * v_edge.y;
    float du = fwidth(u);
    float coverage = smoothstep(f - du, f + du, u) * (1.0 - smoothstep(2.0 - f - du, 2.0 - f + du, u));
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
