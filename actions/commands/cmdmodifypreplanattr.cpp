#include "actions/commands/cmdmodifypreplanattr.h"

#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zmessageids.h"

void packRecord(const QList<st_ProgramFileInfoStru> &records, ZDataPack &list)
{
    for (const st_ProgramFileInfoStru &record : records) {
        ZDataPack entry;
        entry.setName(QStringLiteral("file"));
        record.pack(entry);
        list.appendChild(entry);
    }
}

void unpackRecord(QList<st_ProgramFileInfoStru> &records, const ZDataPack &list)
{
    records.clear();
    for (const ZDataPack &entry : list.children()) {
        if (records.size() >= ZCMD::ZCommandAction::MaxListEntries)
            break;
        st_ProgramFileInfoStru record;
        record.unpack(entry);
        records.append(record);
    }
}

namespace CmdImpl {
namespace Preplan {

ModifyPrePlanAttr::ModifyPrePlanAttr(const QString &preplanGuid, const QString &name,
                                     const QList<st_ProgramFileInfoStru> &records, int invokeType)
    : m_records(records), m_preplan(ZCMD::ZObjectRef<ZPrePlanMediaItem>::fromGuid(preplanGuid)), m_name(name), m_invokeType(invokeType)
{
    writeFields(*this);
}

ModifyPrePlanAttr::ModifyPrePlanAttr(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ModifyPrePlanAttr::redo()
{
    ZPrePlanMediaItem *preplan = m_preplan;
    if (!preplan)
        return;
    preplan->rename(m_name, true);
    preplan->setInvokeType(m_invokeType);
    if (!m_records.isEmpty() && preplan->fileCount() > 0) {
        for (const st_ProgramFileInfoStru &record : qAsConst(m_records))
            preplan->updateFileRecord(record.guid, record);
        preplan->updateEndModeLogo();
    }
    zmsg::post<ZMsg::LibraryChanged>(nullptr, preplan, false);
}

} // namespace Preplan
} // namespace CmdImpl
