#pragma once

// 4 x 4 matrices in the row-vector convention (a point is a row multiplied from the left), stored
// row by row: uploaded unchanged, GLSL's "m * v" gives the same result.
namespace GLMath {
struct Matrix
{
    float m[16];
};

Matrix identity();
// a x b (apply a first, then b).
Matrix multiply(const Matrix &a, const Matrix &b);
// Left-handed look-at view.
Matrix lookAtLH(const float eye[3], const float at[3], const float up[3]);
// Left-handed perspective with depth 0..1.
Matrix perspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Matrix scaling(float s);
Matrix rotationX(float radians);
Matrix rotationY(float radians);
Matrix rotationZ(float radians);
Matrix translation(float x, float y, float z);
// Inverse of a general matrix (double precision); false when singular.
bool invert(const double in[16], double out[16]);
} // namespace GLMath
