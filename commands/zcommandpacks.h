#pragma once

#include "zdatapack.h"
#include "zglobal.h"

namespace ZCMD {

// Appends a new child to the parent and stores its index under the key of the position.
ZV_EXPORT ZDataPack appendIndexedChild(ZDataPack parent, int position);
// The child whose index the position holds; a null pack when missing or out of range.
ZV_EXPORT ZDataPack indexedChild(const ZDataPack &parent, int position);

} // namespace ZCMD
