#pragma once

#include <QList>
#include <QMap>
#include <QPointer>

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
public:
    static constexpr int TypeId = 321;
    int type() const override { return TypeId; }

    explicit Insert(const ZDataPack &pack);

    // Result: the opened programs (a list of ZProgramItem pointers), in stored order; empty when
    // the pre-plan or the stage is gone. The stored packs are not changed. Main thread.
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    QMap<QString, QString> m_guidMap;
    ZPrePlanMediaItem *m_preplan = nullptr;
    ZStageItem *m_stage = nullptr;
};

} // namespace Preplan
} // namespace CmdImpl
