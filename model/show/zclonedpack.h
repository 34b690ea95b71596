#pragma once

#include "base/core/zdatapack.h"

// A data pack held by value: copying or assigning it makes a deep copy instead of a second
// handle on the same node, so that records copied from one another never share their children.
class ZClonedPack : public ZDataPack
{
public:
    ZClonedPack() = default;
    ZClonedPack(const ZClonedPack &other) : ZDataPack(other.clone()) {}
    ZClonedPack(const ZDataPack &other) : ZDataPack(other.clone()) {}
    ZClonedPack &operator=(const ZClonedPack &other)
    {
        if (this != &other)
            ZDataPack::operator=(other.clone());
        return *this;
    }
    ZClonedPack &operator=(const ZDataPack &other)
    {
        ZDataPack::operator=(other.clone());
        return *this;
    }
};
