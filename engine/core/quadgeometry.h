#pragma once

#include "reelboxtypes.h"

// Plane geometry on points and the quadrilateral PointRect.
namespace QuadGeometry {
// Rotation of point about centre by angleDegrees.
PointD rotatePoint(PointD point, PointD centre, double angleDegrees);
// Fits w x h into at most maxW x maxH keeping the ratio; unchanged when it fits.
void fitSize(int w, int h, int maxW, int maxH, int *outW, int *outH);
// Segments P-Q and R-S intersect; touching counts.
bool segmentsIntersect(PointD p, PointD q, PointD r, PointD s);
// Strictly inside the quad's outline (a point on an edge is outside).
bool pointInQuad(PointD point, const PointRect &quad);
bool quadsOverlap(const PointRect &a, const PointRect &b);
// All four corners at the same distance (within 1) from the centroid.
bool isRectangleQuad(const PointRect &quad);
// Not an upright, axis-parallel picture.
bool isTransformedQuad(const PointRect &quad);
} // namespace QuadGeometry
