#include "cimagebarrelwarp.h"

#include "cbarrelwarpimpl.h"

CImageBarrelWarp::CImageBarrelWarp(int width, int height, float aspect) : CWarpHandle(new Meshfold::CBarrelWarpImpl(width, height, aspect)) {}

CImageBarrelWarp::CImageBarrelWarp(int size, unsigned char *bytes) : CWarpHandle(new Meshfold::CBarrelWarpImpl(size, bytes)) {}

CImageBarrelWarp::~CImageBarrelWarp() = default;
