#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Control {

// Places a time-line instruction on a layer under the builder's GUID; message 1268 tells of it.
class ZV_EXPORT Add : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Add, 326)

public:
    // Kinds: 0 jump, 1 pause, 2 stop, 3 play; the name stays empty.
    Add(ZProgramLayerItem *layer, int kind, int offsetTime);
    explicit Add(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &Add::m_layer), ZCMD::arg(1, &Add::m_guid), ZCMD::arg(2, &Add::m_kind),
                               ZCMD::arg(3, &Add::m_offset), ZCMD::arg(4, &Add::m_name));
    }
    QString controlGuid() const { return m_guid; }
    // Nothing without a layer.
    void redo() override;

private:
    QString m_guid;
    int m_kind = 0;
    int m_offset = 0;
    QString m_name;
    ZCMD::ZObjectRef<ZProgramLayerItem> m_layer;
};

} // namespace Control
} // namespace CmdImpl
