#include "ffmediah265encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

FFMediaH265Encoder::FFMediaH265Encoder() : FFMediaH26XEncoder(AV_CODEC_ID_HEVC) {}

FFMediaH265Encoder::~FFMediaH265Encoder()
{
    stop();
}
