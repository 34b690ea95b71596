#pragma once

#include <QPointer>
#include <QString>

#include "base/core/zcommandaction.h"
#include "model/show/zprogramlayeritem.h"

class ZProgramItem;

namespace CmdImpl {
namespace Layer {

// Adds a layer to a program under the GUID and name made by the builder, so every host makes the
// same layer.
class ZV_EXPORT Add : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Add, 451)

public:
    // Index -1 appends.
    Add(ZProgramItem *program, int index);
    explicit Add(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Add::m_guid), ZCMD::target(1, &Add::m_program), ZCMD::arg(2, &Add::m_name),
                               ZCMD::arg(3, &Add::m_index));
    }
    QString layerGuid() const { return m_guid; }
    QString layerName() const { return m_name; }
    // The new layer (ZProgramLayerItem *), null before the redo.
    QVariant getResult() const override { return QVariant::fromValue(m_layer.data()); }
    // An index past the count appends; one below -1 inserts first.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramItem> m_program;
    QString m_name;
    QString m_guid;
    int m_index = -1;
    QPointer<ZProgramLayerItem> m_layer;
};

} // namespace Layer
} // namespace CmdImpl
