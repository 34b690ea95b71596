#include "cimagenonewarp.h"

#include "cnonewarpimpl.h"

CImageNoneWarp::CImageNoneWarp(int width, int height, float aspect) : CWarpHandle(new Meshfold::CNoneWarpImpl(width, height, aspect)) {}

CImageNoneWarp::CImageNoneWarp(int size, unsigned char *bytes) : CWarpHandle(new Meshfold::CNoneWarpImpl(size, bytes)) {}

CImageNoneWarp::~CImageNoneWarp() = default;
