#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Monitor {

// Removes the monitor or screen of a GUID; nothing when the GUID names neither.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 703;
    int type() const override { return TypeId; }

    explicit Remove(const QString &guid);
    explicit Remove(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
};

} // namespace Monitor
} // namespace CmdImpl
