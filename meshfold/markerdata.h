#pragma once

// The ten marker PNGs compiled into the library (markers/, turned into byte arrays by the build).
#include <cstddef>

namespace Meshfold {

// The PNG bytes of marker id (800 to 809); false for any other id.
__attribute__((visibility("hidden"))) bool markerPng(int id, const unsigned char **data, size_t *size);

} // namespace Meshfold
