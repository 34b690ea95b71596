#include "ffmediah264encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

FFMediaH264Encoder::FFMediaH264Encoder() : FFMediaH26XEncoder(AV_CODEC_ID_H264) {}

FFMediaH264Encoder::~FFMediaH264Encoder()
{
    stop();
}
