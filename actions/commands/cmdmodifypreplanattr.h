#pragma once

#include <QList>

#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

// Program file records as a record argument: one child named "file" per record (at most
// ZCommandAction::MaxListEntries read)
ZV_EXPORT void packRecord(const QList<st_ProgramFileInfoStru> &records, ZDataPack &list);
ZV_EXPORT void unpackRecord(QList<st_ProgramFileInfoStru> &records, const ZDataPack &list);

namespace CmdImpl {
namespace Preplan {

// Renames a pre-plan, sets how its programs are invoked and writes program file records into its
// stored files.
class ZV_EXPORT ModifyPrePlanAttr : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ModifyPrePlanAttr, 308)

public:
    // The invoke type travels as the integer given.
    ModifyPrePlanAttr(const QString &preplanGuid, const QString &name, const QList<st_ProgramFileInfoStru> &records,
                      int invokeType);
    explicit ModifyPrePlanAttr(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &ModifyPrePlanAttr::m_preplan), ZCMD::arg(1, &ModifyPrePlanAttr::m_name),
                               ZCMD::record(2, &ModifyPrePlanAttr::m_records),
                               ZCMD::arg(3, &ModifyPrePlanAttr::m_invokeType));
    }

    // Nothing when the pre-plan is gone; else message 1708. Main thread.
    void redo() override;

    QString preplanName() const { return m_name; }
    int invokeType() const { return m_invokeType; }
    const QList<st_ProgramFileInfoStru> &records() const { return m_records; }

protected:
    int attributes() const override { return 0x05; }

private:
    QList<st_ProgramFileInfoStru> m_records;
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    QString m_name;
    int m_invokeType = 0;
};

} // namespace Preplan
} // namespace CmdImpl
