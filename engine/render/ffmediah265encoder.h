#pragma once

#include "ffmediah26xencoder.h"

class FFMediaH265Encoder : public FFMediaH26XEncoder
{
public:
    FFMediaH265Encoder();
};
