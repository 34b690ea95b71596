#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Deletes a group with everything in it; refused by the manager when an item inside cannot go.
class ZV_EXPORT DeleteGroup : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 202;
    int type() const override { return TypeId; }

    explicit DeleteGroup(const QString &groupGuid);

    explicit DeleteGroup(const ZDataPack &pack);

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

private:
    QString m_groupGuid;
};

} // namespace Media
} // namespace CmdImpl
