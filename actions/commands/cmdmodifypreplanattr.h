#pragma once

#include <QList>

#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Preplan {

// Renames a pre-plan, sets how its programs are invoked and writes program file records into its
// stored files.
class ZV_EXPORT ModifyPrePlanAttr : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 308;
    int type() const override { return TypeId; }

    // The invoke type travels as the integer given.
    ModifyPrePlanAttr(const QString &preplanGuid, const QString &name, const QList<st_ProgramFileInfoStru> &records,
                      int invokeType);
    explicit ModifyPrePlanAttr(const ZDataPack &pack);

    // Nothing when the pre-plan is gone; else message 1708. Main thread.
    void redo() override;

    QString preplanName() const { return m_name; }
    int invokeType() const { return m_invokeType; }
    const QList<st_ProgramFileInfoStru> &records() const { return m_records; }

protected:
    int attributes() const override { return 0x05; }

private:
    QList<st_ProgramFileInfoStru> m_records;
    QString m_preplanGuid;
    QString m_name;
    int m_invokeType = 0;
};

} // namespace Preplan
} // namespace CmdImpl
