#include "scenegeometry.h"

#include "quadgeometry.h"

#include <algorithm>
#include <cmath>

namespace SceneGeometry {

namespace {
double sceneGeometryLength(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

RenderCamera CameraForRect(const PointRect &rect)
{
    const float pi = 3.1415925f;
    const double cx = std::floor((rect.pt[0].x + rect.pt[3].x) / 2);
    const double cy = std::floor((rect.pt[0].y + rect.pt[3].y) / 2);
    const double width = TopEdgeLength(rect);
    const double height = SideEdgeLength(rect);
    const double distance = std::floor(height / 2);
    // Direction of the edge third -> fourth
    const double dx = rect.pt[3].x - rect.pt[2].x;
    const double dy = rect.pt[3].y - rect.pt[2].y;
    float a = 0.0f;
    if (dx == 0.0 && dy == 0.0)
        a = 0.0f;
    else if (dy == 0.0)
        a = dx > 0 ? 0.0f : pi;
    else if (dx == 0.0)
        a = dy > 0 ? pi / 2 : 3 * pi / 2;
    else {
        a = static_cast<float>(std::atan(dy / dx));
        if (dx < 0)
            a += pi;
        else if (dy < 0)
            a += 2 * pi;
    }
    RenderCamera camera{};
    camera.eye[0] = static_cast<float>(cx);
    camera.eye[1] = static_cast<float>(cy);
    camera.eye[2] = static_cast<float>(distance);
    camera.lookAt[0] = static_cast<float>(cx);
    camera.lookAt[1] = static_cast<float>(cy);
    camera.lookAt[2] = 0.0f;
    camera.up[0] = std::sin(a);
    camera.up[1] = -std::cos(a);
    camera.up[2] = 0.0f;
    camera.aspect = height > 0 ? static_cast<float>(width / height) : 1.0f;
    camera.fieldOfView = 1.5707964f;
    camera.nearPlane = 1.0f;
    camera.farPlane = static_cast<float>(std::max(width, height));
    return camera;
}

PointRect CornerBox(const PointRect &rect, double angleDegrees, double along, double across, int corner,
                    double halfWidth, double halfHeight)
{
    // Edge directions from the whole-number parts of the differences
    const double tx = std::trunc(rect.pt[1].x - rect.pt[0].x);
    const double ty = std::trunc(rect.pt[1].y - rect.pt[0].y);
    const double rx = std::trunc(rect.pt[3].x - rect.pt[1].x);
    const double ry = std::trunc(rect.pt[3].y - rect.pt[1].y);
    const double tl = sceneGeometryLength(tx, ty);
    const double rl = sceneGeometryLength(rx, ry);
    const PointD top = tl > 0 ? PointD{tx / tl, ty / tl} : PointD{1, 0};
    const PointD side = rl > 0 ? PointD{rx / rl, ry / rl} : PointD{0, 1};
    PointD origin = rect.pt[0];
    double alongSign = 1;
    double acrossSign = 1;
    switch (corner) {
    case 2:
        origin = rect.pt[2];
        acrossSign = -1;
        break;
    case 3:
        origin = rect.pt[1];
        alongSign = -1;
        break;
    case 4:
        origin = rect.pt[3];
        alongSign = -1;
        acrossSign = -1;
        break;
    default:
        break;
    }
    const PointD anchor{origin.x + alongSign * along * top.x + acrossSign * across * side.x,
                        origin.y + alongSign * along * top.y + acrossSign * across * side.y};
    PointRect box{{{anchor.x - halfWidth, anchor.y - halfHeight},
                   {anchor.x + halfWidth, anchor.y - halfHeight},
                   {anchor.x - halfWidth, anchor.y + halfHeight},
                   {anchor.x + halfWidth, anchor.y + halfHeight}}};
    if (angleDegrees != 0.0)
        for (PointD &p : box.pt)
            p = QuadGeometry::rotatePoint(p, anchor, angleDegrees);
    return box;
}

double TopEdgeLength(const PointRect &rect)
{
    return sceneGeometryLength(rect.pt[1].x - rect.pt[0].x, rect.pt[1].y - rect.pt[0].y);
}

double SideEdgeLength(const PointRect &rect)
{
    return sceneGeometryLength(rect.pt[2].x - rect.pt[0].x, rect.pt[2].y - rect.pt[0].y);
}

PointRect BoxRect(double x, double y, double width, double height)
{
    return PointRect{{{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}}};
}

PointRect BoundingBox(const PointRect &rect)
{
    double left = rect.pt[0].x;
    double right = left;
    double top = rect.pt[0].y;
    double bottom = top;
    for (const PointD &p : rect.pt) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return BoxRect(left, top, right - left, bottom - top);
}

bool IsUpright(const PointRect &rect)
{
    return std::fabs(rect.pt[0].x - rect.pt[2].x) <= 0.01 && std::fabs(rect.pt[0].y - rect.pt[1].y) <= 0.01 &&
           rect.pt[0].y - rect.pt[2].y <= 0.01;
}

} // namespace SceneGeometry
