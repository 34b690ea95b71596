#pragma once

#include "ioutputstream.h"

// Base of the FFmpeg-backed output streams.
class FFOutputStreamBase : public IOutputStream
{
public:
    ~FFOutputStreamBase() override = default;
};
