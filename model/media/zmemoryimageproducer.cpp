#include "model/media/zmemoryimageproducer.h"

ZMemoryImageProducer::~ZMemoryImageProducer() = default;
