#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Names the pre-plan just called, so that the sequence in use marks it.
class ZV_EXPORT CurrentTimeCodePreplanChange : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 904;
    int type() const override { return TypeId; }

    explicit CurrentTimeCodePreplanChange(const QString &resourceId);
    explicit CurrentTimeCodePreplanChange(const ZDataPack &pack);

    void redo() override;

private:
    QString m_resourceId;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
