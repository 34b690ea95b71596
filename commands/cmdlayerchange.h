#pragma once

#include <QPointer>

#include "st_programlayerinfostru.h"
#include "zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Layer {

// Applies a settings record to a layer; undo applies the record it replaced.
class ZV_EXPORT Change : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 453;
    int type() const override { return TypeId; }

    Change(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info);

    ZProgramLayerItem *layer() const;
    st_ProgramLayerInfoStru info() const { return m_info; }
    // A command run directly (not by a user action) announces nothing.
    void setRunDirectly(bool direct) { m_direct = direct; }

    bool canExecute() override;
    // Applies the record and, unless run directly, posts message 1258 with the command.
    void redo() override;
    void undo() override;

private:
    QPointer<ZProgramLayerItem> m_layer;
    st_ProgramLayerInfoStru m_info;
    st_ProgramLayerInfoStru m_previous;
    bool m_direct = false;
};

} // namespace Layer
} // namespace CmdImpl
