#pragma once

namespace F2::renderer {

// A 4 x 4 float matrix, column-major: elements 0-3 are the first column, 12-14 the translation. The
// operations work in place without allocation.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 identity() { return {}; }
    static Matrix4 zero();
    // A right-handed look-at; vectors shorter than 2^-21 are used unnormalised.
    static Matrix4 lookAt(const float (&eye)[3], const float (&target)[3], const float (&up)[3]);
    // this <- this x T(x, y, z).
    void translate(float x, float y, float z);
    // this <- this x R(angle radians about the axis); an axis shorter than 2^-21 is used unnormalised.
    void rotate(float angle, float axisX, float axisY, float axisZ);
    // The product a x b: column j of the result is a applied to column j of b.
    static Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
        Matrix4 r;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += a.m[k * 4 + row] * b.m[col * 4 + k];
                r.m[col * 4 + row] = sum;
            }
        return r;
    }
};

struct Vec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// x * c0 + y * c1 + z * c2 + w * c3 for the matrix's columns c0..c3.
inline Vec4 transformVec4(const Matrix4& a, const Vec4& v) {
    const float* m = a.m;
    return {v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
            v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
            v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
            v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]};
}

} // namespace F2::renderer
