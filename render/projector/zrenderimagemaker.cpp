#include "zrenderimagemaker.h"

ZRenderImageMaker::ZRenderImageMaker(QObject *parent)
    : QObject(parent)
{
}

ZRenderImageMaker::~ZRenderImageMaker() = default;
