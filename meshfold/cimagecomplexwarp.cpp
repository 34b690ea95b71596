#include "cimagecomplexwarp.h"

#include "ccomplexwarpimpl.h"

CImageComplexWarp::CImageComplexWarp(int width, int height, float aspect) : CWarpHandle(new Meshfold::CComplexWarpImpl(width, height, aspect)) {}

CImageComplexWarp::CImageComplexWarp(int size, unsigned char *bytes) : CWarpHandle(new Meshfold::CComplexWarpImpl(size, bytes)) {}

CImageComplexWarp::~CImageComplexWarp() = default;
