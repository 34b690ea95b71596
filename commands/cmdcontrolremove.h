#pragma once

#include <QPointer>

#include "zcommandaction.h"
#include "zdatapack.h"

class ZControlItem;
class ZProgramLayerItem;

namespace CmdImpl {
namespace Control {

// Takes a time-line control item off its layer and deletes it; undo makes it again from its pack.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 327;
    int type() const override { return TypeId; }

    explicit Remove(ZControlItem *control);

    bool canExecute() override;
    void redo() override;
    void undo() override;

    // The control item made again by the last undo.
    ZControlItem *restored() const { return m_restored.data(); }

private:
    QPointer<ZControlItem> m_control;
    QPointer<ZControlItem> m_restored;
    QPointer<ZProgramLayerItem> m_layer;
    ZDataPack m_pack;
};

} // namespace Control
} // namespace CmdImpl
