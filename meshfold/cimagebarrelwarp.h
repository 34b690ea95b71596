#pragma once

// The barrel warp (kind Barrel): curved edges from corners and tangent handles.
#include "cwarphandle.h"

class MESHFOLD_EXPORT CImageBarrelWarp : public CWarpHandle
{
public:
    // New, undeformed warp for a width x height editor window showing a picture of that aspect.
    CImageBarrelWarp(int width, int height, float aspect);
    // Rebuilt from a state blob of size bytes written by any kind; a damaged blob gives the
    // undeformed warp (in the blob's window when its header is sound, else 1920 x 1080 at 1.77).
    CImageBarrelWarp(int size, unsigned char *bytes);
    ~CImageBarrelWarp() override;
};
