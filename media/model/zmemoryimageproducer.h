#pragma once

#include "zglobal.h"

class IZorvaneFile;
class CMediaSample;

// Fills the frames of an engine memory-image file when the engine asks for the next one.
class ZV_EXPORT ZMemoryImageProducer
{
public:
    virtual ~ZMemoryImageProducer();

    // Engine thread of the memory-image source; the frame is filled before returning.
    virtual void produceFrame(IZorvaneFile *file, void *request, CMediaSample *sample) = 0;
};
