#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramLayerItem;

namespace CmdImpl {
namespace Control {

// Places a time-line instruction on a layer under the builder's GUID; message 1268 tells of it.
class ZV_EXPORT Add : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 326;
    int type() const override { return TypeId; }

    // Kinds: 0 jump, 1 pause, 2 stop, 3 play; the name stays empty.
    Add(ZProgramLayerItem *layer, int kind, int offsetTime);
    explicit Add(const ZDataPack &pack);
    QString controlGuid() const { return m_guid; }
    // Nothing without a layer.
    void redo() override;

private:
    QString m_guid;
    int m_kind = 0;
    int m_offset = 0;
    QString m_name;
    ZProgramLayerItem *m_layer = nullptr;
};

} // namespace Control
} // namespace CmdImpl
