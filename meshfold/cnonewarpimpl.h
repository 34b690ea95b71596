#pragma once

// The identity warp: the undeformed grid in the window, no control points.
#include "cwarpimpl.h"

namespace Meshfold {

class CNoneWarpImpl : public CWarpImpl
{
public:
    // New object for a width x height window showing a picture of that aspect.
    CNoneWarpImpl(int width, int height, float aspect);
    // From any kind's blob: the header only.
    CNoneWarpImpl(int size, const unsigned char *bytes);

    const PointList &warpedGrid() const override { return m_undeformed; }
};

} // namespace Meshfold
