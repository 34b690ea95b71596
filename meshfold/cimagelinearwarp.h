#pragma once

// The piecewise-linear control-grid warp (kind Linear), the kind new monitors start with.
#include "cwarphandle.h"

class MESHFOLD_EXPORT CImageLinearWarp : public CWarpHandle
{
public:
    // New, undeformed warp for a width x height editor window showing a picture of that aspect.
    CImageLinearWarp(int width, int height, float aspect);
    // Rebuilt from a state blob of size bytes written by any kind; a damaged blob gives the
    // undeformed warp (in the blob's window when its header is sound, else 1920 x 1080 at 1.77).
    CImageLinearWarp(int size, unsigned char *bytes);
    ~CImageLinearWarp() override;
};
