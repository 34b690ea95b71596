#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Stops the player; a GUID of a listed entry that is not playing is loaded first.
// "{nullptr_guid}" names no entry.
class ZV_EXPORT AudioItemStop : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AudioItemStop, 805)

public:
    explicit AudioItemStop(const QString &guid);
    explicit AudioItemStop(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &AudioItemStop::m_guid)); }

    void redo() override;

private:
    QString m_guid;
};

} // namespace AudioPlay
} // namespace CmdImpl
