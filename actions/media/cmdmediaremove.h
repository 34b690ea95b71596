#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Takes the item of the GUID out of the library; the manager refuses an item in use.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 254;
    int type() const override { return TypeId; }

    explicit Remove(const QString &itemGuid);

    explicit Remove(const ZDataPack &pack);

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QString m_itemGuid;
};

} // namespace Media
} // namespace CmdImpl
