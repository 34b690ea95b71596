#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Renames the group of the GUID; nothing for a GUID that names no group.
class ZV_EXPORT RenameGroup : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 204;
    int type() const override { return TypeId; }

    RenameGroup(const QString &groupGuid, const QString &name);

    explicit RenameGroup(const ZDataPack &pack);

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

private:
    QString m_groupGuid;
    QString m_name;
};

} // namespace Media
} // namespace CmdImpl
