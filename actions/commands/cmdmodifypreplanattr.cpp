#include "actions/commands/cmdmodifypreplanattr.h"

#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Preplan {

FileRecordPacks FileRecordPacks::of(const QList<st_ProgramFileInfoStru> &records)
{
    FileRecordPacks files;
    for (const st_ProgramFileInfoStru &record : records) {
        ZDataPack entry;
        entry.setName(QStringLiteral("file"));
        record.pack(entry);
        files.entries.append(entry);
    }
    return files;
}

QList<st_ProgramFileInfoStru> FileRecordPacks::records() const
{
    QList<st_ProgramFileInfoStru> records;
    for (const ZDataPack &entry : entries) {
        st_ProgramFileInfoStru record;
        record.unpack(entry);
        records.append(record);
    }
    return records;
}

void packRecord(const FileRecordPacks &files, ZDataPack &list)
{
    for (const ZDataPack &entry : files.entries)
        list.appendChild(entry.clone());
}

void unpackRecord(FileRecordPacks &files, const ZDataPack &list)
{
    files.entries.clear();
    for (const ZDataPack &entry : list.children()) {
        if (files.entries.size() >= ZCMD::ZCommandAction::MaxListEntries)
            break;
        files.entries.append(entry);
    }
}

ModifyPrePlanAttr::ModifyPrePlanAttr(const QString &preplanGuid, const QString &name,
                                     const QList<st_ProgramFileInfoStru> &records, int invokeType)
    : m_files(FileRecordPacks::of(records)), m_preplan(ZCMD::ZObjectRef<ZPrePlanMediaItem>::fromGuid(preplanGuid)),
      m_name(name), m_invokeType(invokeType)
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
    if (!m_files.entries.isEmpty() && preplan->fileCount() > 0) {
        for (const st_ProgramFileInfoStru &record : m_files.records())
            preplan->updateFileRecord(record.guid, record);
        preplan->updateEndModeLogo();
    }
    zmsg::post<ZMsg::LibraryChanged>(nullptr, preplan, false);
}

} // namespace Preplan
} // namespace CmdImpl
