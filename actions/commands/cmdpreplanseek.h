#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Moves every program opened from a pre-plan to a position: pauses them, seeks them and resumes
// the ones that played, at clock times agreed with the related hosts.
class ZV_EXPORT PreplanSeek : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PreplanSeek, 325)

public:
    PreplanSeek(const QString &preplanGuid, qint64 position);
    explicit PreplanSeek(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &PreplanSeek::m_preplan), ZCMD::arg(1, &PreplanSeek::m_position));
    }

    // Nothing without the pre-plan or its programs. Main thread; the waits run the event loop.
    void redo() override;

    QString preplanGuid() const { return m_preplan.guid(); }
    qint64 position() const { return m_position; }

protected:
    int attributes() const override { return 0x27; }

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    qint64 m_position = 0;
};

} // namespace Preplan
} // namespace CmdImpl
