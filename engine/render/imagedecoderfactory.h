#pragma once

#include <memory>

class IImageDecoder;

// The picture decoders by kind: 0 CGdiDecoder, 1 D3DImageDecoder, 2 LibpngDecoder,
// 3 CLibJpegTurbo; null for other kinds.
std::shared_ptr<IImageDecoder> createDecoder(int kind);
