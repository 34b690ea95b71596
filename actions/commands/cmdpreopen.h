#pragma once

#include <QMap>
#include <QString>

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;
class ZStageItem;

namespace CmdImpl {
namespace Preplan {

// First half of a pre-plan switch: opens the pre-plan (a clone of it, unless it lies in a hidden
// group) on a stage beside the programs shown there, marks the leaving and entering programs and
// begins the switch (1701). The switch holds the pre-plan's write lock until its cut ends.
class ZV_EXPORT PreOpen : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PreOpen, 306)

public:
    PreOpen(ZPrePlanMediaItem *preplan, const QString &cloneGuid, const QMap<QString, QString> &guidMap,
            ZStageItem *stage);
    // A host with role bit 0x08 or 0x10 finds the pre-plan by place ("PrePlanSysnMode" 0) or by
    // name (1); others by its GUID.
    explicit PreOpen(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::typedTarget(0, &PreOpen::m_preplan), ZCMD::arg(1, &PreOpen::m_cloneGuid),
                               ZCMD::map(2, &PreOpen::m_guidMap), ZCMD::typedTarget(3, &PreOpen::m_stage),
                               ZCMD::arg(4, &PreOpen::m_name), ZCMD::arg(5, &PreOpen::m_groupIndex),
                               ZCMD::arg(6, &PreOpen::m_itemIndex));
    }

    // Result: the pre-plan opened (a ZPrePlanMediaItem pointer), null when the switch detector or
    // the pre-plan's lock refused the switch. Main thread.
    void redo() override;
    // Writes a debug line only.
    void undo() override;

    ZPrePlanMediaItem *preplan() const { return m_preplan; }
    ZStageItem *stage() const { return m_stage; }
    QString preplanName() const { return m_name; }
    int groupIndex() const { return m_groupIndex; }
    int itemIndex() const { return m_itemIndex; }
    QMap<QString, QString> guidMap() const { return m_guidMap; }

protected:
    int attributes() const override { return 0x07; }

private:
    QString m_name;
    int m_groupIndex = 0;
    int m_itemIndex = 0;
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    QMap<QString, QString> m_guidMap;
    QString m_cloneGuid;
    ZCMD::ZObjectRef<ZStageItem> m_stage;
};

} // namespace Preplan
} // namespace CmdImpl
