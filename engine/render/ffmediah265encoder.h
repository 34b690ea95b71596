#pragma once

#include "ffmediah26xencoder.h"

class FFMediaH265Encoder final : public FFMediaH26XEncoder
{
public:
    FFMediaH265Encoder();
    // Joins the encoding thread before any part of the object goes: the thread calls virtuals.
    ~FFMediaH265Encoder() override;
};
