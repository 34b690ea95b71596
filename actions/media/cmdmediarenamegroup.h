#pragma once

#include "base/core/zcommandaction.h"

class ZMediaGroup;

namespace CmdImpl {
namespace Media {

// Renames the group of the GUID; nothing for a GUID that names no group.
class ZV_EXPORT RenameGroup : public ZCMD::ZCommandAction
{
    ZV_COMMAND(RenameGroup, 204)

public:
    RenameGroup(const QString &groupGuid, const QString &name);

    explicit RenameGroup(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &RenameGroup::m_group), ZCMD::arg(1, &RenameGroup::m_name));
    }

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

private:
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
    QString m_name;
};

} // namespace Media
} // namespace CmdImpl
