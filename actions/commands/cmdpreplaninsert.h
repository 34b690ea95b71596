#pragma once

#include <QList>
#include <QMap>

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;
class ZProgramItem;
class ZStageItem;

namespace CmdImpl {
namespace Preplan {

// Opens a pre-plan's programs on a stage at once, each starting at the time-line point of the
// stage's first program. Only rebuilt from a pack that a related host sent.
class ZV_EXPORT Insert : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Insert, 321)

public:
    explicit Insert(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Insert::m_preplan), ZCMD::arg(1, &Insert::m_stage),
                               ZCMD::map(2, &Insert::m_guidMap));
    }

    // Result: the opened programs (a list of ZProgramItem pointers), in stored order; empty when
    // the pre-plan or the stage is gone. The stored packs are not changed. Main thread.
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    QMap<QString, QString> m_guidMap;
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    ZCMD::ZObjectRef<ZStageItem> m_stage;
};

} // namespace Preplan
} // namespace CmdImpl
