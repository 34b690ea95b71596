#pragma once

#include "base/core/zcommandaction.h"

class ZMediaGroup;

namespace CmdImpl {
namespace Media {

// Deletes a group with everything in it; refused by the manager when an item inside cannot go.
class ZV_EXPORT DeleteGroup : public ZCMD::ZCommandAction
{
    ZV_COMMAND(DeleteGroup, 202)

public:
    explicit DeleteGroup(const QString &groupGuid);

    explicit DeleteGroup(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &DeleteGroup::m_group)); }

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

private:
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
};

} // namespace Media
} // namespace CmdImpl
