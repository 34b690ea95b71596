#pragma once

#include <QtGlobal>

#include "base/core/zglobal.h"

// A count of the library trees' changes, main thread only.
namespace zmediatree {
// Counts every change of any node's parent, place among its siblings, visibility or name, in every
// library: a reader of the tree that sees the same count sees the same tree.
ZV_EXPORT quint64 revision();
// Counts one change for revision().
ZV_EXPORT void noteChange();
} // namespace zmediatree
