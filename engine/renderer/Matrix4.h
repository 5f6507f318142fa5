#pragma once

namespace F2 {

// A 4 x 4 float matrix, column-major: elements 0-3 are the first column, 12-14 the translation. The
// operations work in place without allocation.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 identity() { return {}; }
    static Matrix4 zero();
    // a x b: column j of the result is a applied to column j of b.
    static Matrix4 multiply(const Matrix4& a, const Matrix4& b);
    // A right-handed look-at; vectors shorter than 2^-21 are used unnormalised.
    static Matrix4 lookAt(const float (&eye)[3], const float (&target)[3], const float (&up)[3]);

    // this <- this x T(x, y, z).
    void translate(float x, float y, float z);
    // this <- this x R(angle radians about the axis); an axis shorter than 2^-21 is used unnormalised.
    void rotate(float angle, float axisX, float axisY, float axisZ);
};

} // namespace F2
