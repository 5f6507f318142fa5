#include "engine/renderer/canvas/Matrix4.h"

#include <cmath>
#include <gtest/gtest.h>

namespace F2::renderer {
namespace {

Vec4 apply(const Matrix4& a, float x, float y, float z) {
    return transformVec4(a, {x, y, z, 1.0f});
}

TEST(Matrix4Test, TranslateRotateAndLookAt) {
    Matrix4 m;
    m.translate(1, 2, 3);
    m.translate(1, 0, 0);
    EXPECT_EQ(m.m[12], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);

    Matrix4 r;
    r.rotate(static_cast<float>(M_PI / 2), 0, 0, 5);
    const Vec4 p = apply(r, 1, 0, 0);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    // An axis shorter than 2^-21 is used as it is: nearly no rotation term survives.
    Matrix4 tiny;
    tiny.rotate(static_cast<float>(M_PI / 2), 0, 0, 1e-7f);
    EXPECT_NEAR(tiny.m[1], 1e-7f, 1e-9f);
    EXPECT_NEAR(tiny.m[10], 0.0f, 1e-6f);

    const float eye[3] = {0, 0, 1}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    const Matrix4 view = Matrix4::lookAt(eye, target, up);
    Matrix4 expected;
    expected.m[14] = -1.0f;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(view.m[i], expected.m[i]) << i;

    Matrix4 a, b;
    a.translate(1, 0, 0);
    b.m[0] = 2;
    const Matrix4 ab = Matrix4::multiply(a, b);
    EXPECT_EQ(apply(ab, 1, 0, 0).x, 3.0f) << "b first, then a";
}

} // namespace
} // namespace F2::renderer
