#pragma once

#include <QtGlobal>

#include "base/core/zglobal.h"

class IZorvaneFile;
class CMediaSample;

// Fills the frames of an engine memory-image file when the engine asks for the next one.
class ZV_EXPORT ZMemoryImageProducer
{
public:
    virtual ~ZMemoryImageProducer();

    // Engine thread of the memory-image source: describes the next picture in the request (a
    // MEMORY_IMAGE_INFO), or fills the sample instead; a request left untouched gives no frame.
    virtual void produce(IZorvaneFile *file, void *request, CMediaSample *sample) = 0;

protected:
    // Kept for the kinds; the operations here neither read nor write them.
    qint64 m_producerValue0 = 0;
    qint64 m_producerValue1 = -1;
};
