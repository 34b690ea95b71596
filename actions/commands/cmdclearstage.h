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
public:
    static constexpr int TypeId = 602;
    int type() const override { return TypeId; }

    ClearStage(const QString &stageGuid, bool force);
    explicit ClearStage(const ZDataPack &pack);

    void redo() override;
    // True when some locked file stayed (counted over every run of this command).
    QVariant getResult() const override { return m_kept != 0; }
    ZStageItem *stage() const { return m_stage; }
    int kept() const { return m_kept; }

protected:
    int attributes() const override { return 0x25; }

private:
    ZStageItem *m_stage = nullptr;
    QString m_stageGuid;
    int m_kept = 0;
    bool m_force = false;
};

} // namespace Canvas
} // namespace CmdImpl
