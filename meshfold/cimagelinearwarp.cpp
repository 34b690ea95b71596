#include "cimagelinearwarp.h"

#include "clinearwarpimpl.h"

CImageLinearWarp::CImageLinearWarp(int width, int height, float aspect) : CWarpHandle(new Meshfold::CLinearWarpImpl(width, height, aspect)) {}

CImageLinearWarp::CImageLinearWarp(int size, unsigned char *bytes) : CWarpHandle(new Meshfold::CLinearWarpImpl(size, bytes)) {}

CImageLinearWarp::~CImageLinearWarp() = default;
