#pragma once

#include "base/core/zcommandaction.h"
#include "model/show/zcontrolitem.h"
#include "base/core/zdatapack.h"

namespace CmdImpl {
namespace Control {

// Takes a time-line instruction off its layer and deletes it.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Remove, 327)

public:
    explicit Remove(ZControlItem *control);
    explicit Remove(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::target(0, &Remove::m_control)); }
    // Message 1269 while the instruction still exists; then its GUID leaves the registry.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZControlItem> m_control;
};

} // namespace Control
} // namespace CmdImpl
