#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Deletes the first time-code sequence bearing the GUID, and its panel page.
class ZV_EXPORT DeleteOrder : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 902;
    int type() const override { return TypeId; }

    explicit DeleteOrder(const QString &guid);
    explicit DeleteOrder(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
