#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Renames the item of the GUID, with notification.
class ZV_EXPORT Rename : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 255;
    int type() const override { return TypeId; }

    Rename(const QString &itemGuid, const QString &name);

    explicit Rename(const ZDataPack &pack);

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

private:
    QString m_itemGuid;
    QString m_name;
};

} // namespace Media
} // namespace CmdImpl
