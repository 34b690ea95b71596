#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Planted {

// ZV_COMMAND(Commented, 9101) in a comment declares nothing
class ZV_EXPORT Open : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Open, 9101)

public:
    void redo() override;
};

class ZV_EXPORT Close : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Close, 9102)

public:
    void redo() override;
};

} // namespace Planted
} // namespace CmdImpl
