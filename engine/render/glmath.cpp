#include "glmath.h"

#include <cmath>
#include <utility>

namespace {
void glMathNormalize(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

void glMathCross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float glMathDot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
} // namespace

GLMath::Matrix GLMath::identity()
{
    Matrix r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

GLMath::Matrix GLMath::multiply(const Matrix &a, const Matrix &b)
{
    Matrix r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    }
    return r;
}

GLMath::Matrix GLMath::lookAtLH(const float eye[3], const float at[3], const float up[3])
{
    float z[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
    glMathNormalize(z);
    float x[3];
    glMathCross(up, z, x);
    glMathNormalize(x);
    float y[3];
    glMathCross(z, x, y);
    Matrix r{};
    r.m[0] = x[0];
    r.m[1] = y[0];
    r.m[2] = z[0];
    r.m[4] = x[1];
    r.m[5] = y[1];
    r.m[6] = z[1];
    r.m[8] = x[2];
    r.m[9] = y[2];
    r.m[10] = z[2];
    r.m[12] = -glMathDot(x, eye);
    r.m[13] = -glMathDot(y, eye);
    r.m[14] = -glMathDot(z, eye);
    r.m[15] = 1.0f;
    return r;
}

GLMath::Matrix GLMath::perspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    Matrix r{};
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = aspect != 0.0f ? yScale / aspect : yScale;
    const float depth = zFar - zNear;
    r.m[0] = xScale;
    r.m[5] = yScale;
    r.m[10] = depth != 0.0f ? zFar / depth : 1.0f;
    r.m[11] = 1.0f;
    r.m[14] = depth != 0.0f ? -zNear * zFar / depth : 0.0f;
    return r;
}

GLMath::Matrix GLMath::scaling(float s)
{
    Matrix r = identity();
    r.m[0] = r.m[5] = r.m[10] = s;
    return r;
}

namespace {
// A turn in the plane of axes i and j (sign -1 turns the other way round).
GLMath::Matrix planeRotation(float radians, int i, int j, float sign)
{
    GLMath::Matrix r = GLMath::identity();
    const float c = std::cos(radians);
    const float s = std::sin(radians) * sign;
    r.m[i * 4 + i] = c;
    r.m[i * 4 + j] = s;
    r.m[j * 4 + i] = -s;
    r.m[j * 4 + j] = c;
    return r;
}
} // namespace

GLMath::Matrix GLMath::rotationX(float radians)
{
    return planeRotation(radians, 1, 2, 1.0f);
}

GLMath::Matrix GLMath::rotationY(float radians)
{
    return planeRotation(radians, 0, 2, -1.0f);
}

GLMath::Matrix GLMath::rotationZ(float radians)
{
    return planeRotation(radians, 0, 1, 1.0f);
}

GLMath::Matrix GLMath::translation(float x, float y, float z)
{
    Matrix r = identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

bool GLMath::invert(const double in[16], double out[16])
{
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = in[r * 4 + c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        }
        if (std::fabs(a[pivot][col]) < 1e-12)
            return false;
        if (pivot != col) {
            for (int c = 0; c < 8; ++c)
                std::swap(a[pivot][c], a[col][c]);
        }
        const double scale = a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] /= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double factor = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = a[r][c + 4];
    }
    return true;
}
