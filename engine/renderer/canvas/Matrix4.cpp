#include "engine/renderer/canvas/Matrix4.h"

#include <cmath>

namespace F2::renderer {
namespace {

constexpr float kShortest = 4.7683716e-7f; // 2^-21

void normalise(float (&v)[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length < kShortest)
        return;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void cross(const float (&a)[3], const float (&b)[3], float (&out)[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float dot(const float (&a)[3], const float (&b)[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

Matrix4 Matrix4::zero() {
    Matrix4 r;
    for (float& v : r.m)
        v = 0.0f;
    return r;
}

void Matrix4::translate(float x, float y, float z) {
    // this x T changes only the last column; the sums keep multiply()'s order of operations.
    for (int row = 0; row < 4; ++row)
        m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

void Matrix4::rotate(float angle, float axisX, float axisY, float axisZ) {
    float axis[3] = {axisX, axisY, axisZ};
    normalise(axis);
    const auto c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float t = 1.0f - c;
    const float x = axis[0], y = axis[1], z = axis[2];
    Matrix4 r;
    r.m[0] = t * x * x + c;
    r.m[1] = t * x * y + s * z;
    r.m[2] = t * x * z - s * y;
    r.m[3] = 0.0f;
    r.m[4] = t * x * y - s * z;
    r.m[5] = t * y * y + c;
    r.m[6] = t * y * z + s * x;
    r.m[7] = 0.0f;
    r.m[8] = t * x * z + s * y;
    r.m[9] = t * y * z - s * x;
    r.m[10] = t * z * z + c;
    r.m[11] = 0.0f;
    *this = multiply(*this, r);
}

Matrix4 Matrix4::lookAt(const float (&eye)[3], const float (&target)[3], const float (&up)[3]) {
    Matrix4 r = zero();
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    float f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    normalise(f);
    float s[3];
    cross(f, up, s);
    normalise(s);
    float u[3];
    cross(s, f, u);
    // Rows (s, -s.eye), (u, -u.eye), (-f, f.eye), (0, 0, 0, 1), stored by columns.
    for (int i = 0; i < 3; ++i) {
        r.m[i * 4 + 0] = s[i];
        r.m[i * 4 + 1] = u[i];
        r.m[i * 4 + 2] = -f[i];
        r.m[i * 4 + 3] = 0.0f;
    }
    r.m[12] = -dot(s, eye);
    r.m[13] = -dot(u, eye);
    r.m[14] = dot(f, eye);
    r.m[15] = 1.0f;
    return r;
}

} // namespace F2::renderer
