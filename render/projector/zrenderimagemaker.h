#pragma once

#include <QObject>

#include "zmemoryimageproducer.h"

// Draws the warp grid or blend-adjust image of an editor or output into an engine file.
class ZV_EXPORT ZRenderImageMaker : public QObject, public ZMemoryImageProducer
{
    Q_OBJECT

public:
    explicit ZRenderImageMaker(QObject *parent = nullptr);
    ~ZRenderImageMaker() override;
};
