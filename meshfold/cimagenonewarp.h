#pragma once

// The identity warp (kind None): the undeformed grid, no control points.
#include "cwarphandle.h"

class MESHFOLD_EXPORT CImageNoneWarp : public CWarpHandle
{
public:
    // New, undeformed warp for a width x height editor window showing a picture of that aspect.
    CImageNoneWarp(int width, int height, float aspect);
    // Rebuilt from a state blob of size bytes written by any kind; a damaged blob gives the
    // undeformed warp (in the blob's window when its header is sound, else 1920 x 1080 at 1.77).
    CImageNoneWarp(int size, unsigned char *bytes);
    ~CImageNoneWarp() override;
};
