#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Stops the player; a GUID of a listed entry that is not playing is loaded first.
// "{nullptr_guid}" names no entry.
class ZV_EXPORT AudioItemStop : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 805;
    int type() const override { return TypeId; }

    explicit AudioItemStop(const QString &guid);
    explicit AudioItemStop(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
};

} // namespace AudioPlay
} // namespace CmdImpl
