#include "cimageprojectionwarp.h"

#include "cprojectionwarpimpl.h"

CImageProjectionWarp::CImageProjectionWarp(int width, int height, float aspect) : CWarpHandle(new Meshfold::CProjectionWarpImpl(width, height, aspect)) {}

CImageProjectionWarp::CImageProjectionWarp(int size, unsigned char *bytes) : CWarpHandle(new Meshfold::CProjectionWarpImpl(size, bytes)) {}

CImageProjectionWarp::~CImageProjectionWarp() = default;
