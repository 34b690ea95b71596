#pragma once

#include "ffmediaencoder.h"

// H.264 or H.265 video in planar YUV 4:2:0 without B-frames; three frames queue at most.
class FFMediaH26XEncoder : public FFMediaEncoder
{
public:
    ~FFMediaH26XEncoder() override;

protected:
    explicit FFMediaH26XEncoder(int avCodecId);
};
