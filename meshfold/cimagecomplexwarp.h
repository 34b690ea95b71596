#pragma once

// The free-grid warp (kind Complex): control rows and columns that double and halve, with tangent handles and spacing knobs.
#include "cwarphandle.h"

class MESHFOLD_EXPORT CImageComplexWarp : public CWarpHandle
{
public:
    // New, undeformed warp for a width x height editor window showing a picture of that aspect.
    CImageComplexWarp(int width, int height, float aspect);
    // Rebuilt from a state blob of size bytes written by any kind; a damaged blob gives the
    // undeformed warp (in the blob's window when its header is sound, else 1920 x 1080 at 1.77).
    CImageComplexWarp(int size, unsigned char *bytes);
    ~CImageComplexWarp() override;
};
