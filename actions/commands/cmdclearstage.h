#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZStageItem;

namespace CmdImpl {
namespace Canvas {

// Removes the file items of every program on one stage; locked files, and every file of a locked
// layer, stay unless forced. A GUID that names no stage clears nothing.
class ZV_EXPORT ClearStage : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ClearStage, 602)

public:
    ClearStage(const QString &stageGuid, bool force);
    explicit ClearStage(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &ClearStage::m_stage), ZCMD::arg(1, &ClearStage::m_force));
    }

    void redo() override;
    // True when some locked file stayed (counted over every run of this command).
    QVariant getResult() const override { return m_kept != 0; }
    // The stage the GUID names; null when none lives under it.
    ZStageItem *stage() const;
    int kept() const { return m_kept; }

protected:
    int attributes() const override { return 0x25; }

private:
    ZCMD::ZObjectRef<ZStageItem> m_stage;
    int m_kept = 0;
    bool m_force = false;
};

} // namespace Canvas
} // namespace CmdImpl
