#include "zmemoryimageproducer.h"

ZMemoryImageProducer::~ZMemoryImageProducer() = default;
