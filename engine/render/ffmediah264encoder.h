#pragma once

#include "ffmediah26xencoder.h"

class FFMediaH264Encoder final : public FFMediaH26XEncoder
{
public:
    FFMediaH264Encoder();
    // Joins the encoding thread before any part of the object goes: the thread calls virtuals.
    ~FFMediaH264Encoder() override;
};
