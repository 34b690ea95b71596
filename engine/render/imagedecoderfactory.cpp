#include "imagedecoderfactory.h"

#include "cgdidecoder.h"
#include "clibjpegturbo.h"
#include "d3dimagedecoder.h"
#include "libpngdecoder.h"

std::shared_ptr<IImageDecoder> createDecoder(int kind)
{
    switch (kind) {
    case 0:
        return std::make_shared<CGdiDecoder>();
    case 1:
        return std::make_shared<D3DImageDecoder>();
    case 2:
        return std::make_shared<LibpngDecoder>();
    case 3:
        return std::make_shared<CLibJpegTurbo>();
    default:
        return nullptr;
    }
}
