#pragma once

#include "base/core/zcommandaction.h"

class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Renames the item of the GUID, with notification.
class ZV_EXPORT Rename : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Rename, 255)

public:
    Rename(const QString &itemGuid, const QString &name);

    explicit Rename(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Rename::m_item), ZCMD::arg(1, &Rename::m_name));
    }

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

private:
    ZCMD::ZObjectRef<ZMediaItemBase> m_item;
    QString m_name;
};

} // namespace Media
} // namespace CmdImpl
