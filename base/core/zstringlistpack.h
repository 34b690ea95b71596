#pragma once

#include <QStringList>

#include "base/core/zglobal.h"

class ZDataPack;

// Stores a text list as positional argument 0: the argument's key holds the index of a new child
// whose children each hold one text under their own argument-0 key.
ZV_EXPORT void writeStringListToPack(const QStringList &texts, ZDataPack &pack);
// The list that writeStringListToPack stored; empty when argument 0 names no child.
ZV_EXPORT QStringList readStringListFromPack(const ZDataPack &pack);
