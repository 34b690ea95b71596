#pragma once

#include "base/core/zcommandaction.h"

// Gives its type id by hand, so no registration names it
class ZV_EXPORT ByHand : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 9103;
    int type() const override { return TypeId; }
    void redo() override;
};

// Names another class in its declaration
class ZV_EXPORT Misnamed : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Elsewhere, 9104)

public:
    void redo() override;
};
