#include "actions/commands/cmdmodifypreplanattr.h"

#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Preplan {

ModifyPrePlanAttr::ModifyPrePlanAttr(const QString &preplanGuid, const QString &name,
                                     const QList<st_ProgramFileInfoStru> &records, int invokeType)
    : m_records(records), m_preplanGuid(preplanGuid), m_name(name), m_invokeType(invokeType)
{
    writeArg(0, m_preplanGuid);
    writeArg(1, m_name);
    ZDataPack list = writeRecordArg(2);
    for (const st_ProgramFileInfoStru &record : m_records) {
        ZDataPack entry;
        entry.setName(QStringLiteral("file"));
        record.pack(entry);
        list.appendChild(entry);
    }
    writeArg(3, m_invokeType);
}

ModifyPrePlanAttr::ModifyPrePlanAttr(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_preplanGuid);
    readArg(1, m_name);
    const ZDataPack list = readRecordArg(2);
    for (const ZDataPack &entry : list.children()) {
        if (m_records.size() >= MaxListEntries)
            break;
        st_ProgramFileInfoStru record;
        record.unpack(entry);
        m_records.append(record);
    }
    readArg(3, m_invokeType);
}

void ModifyPrePlanAttr::redo()
{
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(m_preplanGuid));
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
