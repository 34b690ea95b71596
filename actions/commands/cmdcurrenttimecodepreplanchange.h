#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Names the pre-plan just called, so that the sequence in use marks it.
class ZV_EXPORT CurrentTimeCodePreplanChange : public ZCMD::ZCommandAction
{
    ZV_COMMAND(CurrentTimeCodePreplanChange, 904)

public:
    explicit CurrentTimeCodePreplanChange(const QString &resourceId);
    explicit CurrentTimeCodePreplanChange(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &CurrentTimeCodePreplanChange::m_resourceId));
    }

    void redo() override;

private:
    QString m_resourceId;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
