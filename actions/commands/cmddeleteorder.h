#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Deletes the first time-code sequence bearing the GUID, and its panel page.
class ZV_EXPORT DeleteOrder : public ZCMD::ZCommandAction
{
    ZV_COMMAND(DeleteOrder, 902)

public:
    explicit DeleteOrder(const QString &guid);
    explicit DeleteOrder(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &DeleteOrder::m_guid)); }

    void redo() override;

private:
    QString m_guid;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
