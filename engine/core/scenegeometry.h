#pragma once

#include "ivideorender.h"
#include "reelboxtypes.h"

// Geometry of the composition on the quadrilateral PointRect.
namespace SceneGeometry {
// A camera that sees exactly the quad: centred on it, up along its side edge, at the distance
// at which a quarter-turn field of view spans its height.
RenderCamera CameraForRect(const PointRect &rect);
// A box of 2 halfWidth x 2 halfHeight turned by angleDegrees about its centre, which lies along
// px from a corner of rect in the direction of its top edge and across px in the direction of
// its side edge, both pointing inwards (corner 1 first, 2 third, 3 second, 4 fourth).
PointRect CornerBox(const PointRect &rect, double angleDegrees, double along, double across, int corner,
                    double halfWidth, double halfHeight);
// Length of the first to second corner edge and of the first to third corner edge.
double TopEdgeLength(const PointRect &rect);
double SideEdgeLength(const PointRect &rect);
// The axis-parallel box of x, y, width, height as a quad.
PointRect BoxRect(double x, double y, double width, double height);
// The axis-parallel bounding box of the quad.
PointRect BoundingBox(const PointRect &rect);
// Upright: first and third corner x within 0.01, first and second corner y within 0.01, the
// third corner not above the first by more than 0.01.
bool IsUpright(const PointRect &rect);
} // namespace SceneGeometry
