#pragma once

#include "ffmediah26xencoder.h"

class FFMediaH264Encoder : public FFMediaH26XEncoder
{
public:
    FFMediaH264Encoder();
};
