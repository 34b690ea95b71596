#pragma once

#include <QPointer>

#include "base/core/zcommandaction.h"
#include "model/show/zcontrolitem.h"
#include "base/core/zdatapack.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Control {

// Takes a time-line instruction off its layer and deletes it; undo makes it again from its pack.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Remove, 327)

public:
    explicit Remove(ZControlItem *control);
    explicit Remove(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::target(0, &Remove::m_control)); }
    // Message 1269 while the instruction still exists; then its GUID leaves the registry.
    void redo() override;
    void undo() override;
    // The instruction made again by the last undo.
    ZControlItem *restored() const { return m_restored.data(); }

private:
    ZCMD::ZObjectRef<ZControlItem> m_control;
    QPointer<ZControlItem> m_restored;
    QPointer<ZProgramLayerItem> m_layer;
    // The removed instruction as the undo makes it again
    ZDataPack m_saved = ZDataPack::nullPack();
};

} // namespace Control
} // namespace CmdImpl
