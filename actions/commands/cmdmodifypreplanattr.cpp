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

void writeFileRecords(ZDataPack &pack, int position, const FileRecordPacks &files)
{
    ZDataPack list = ZCMD::appendIndexedChild(pack, position);
    const QString recordKey = ZDataPack::indexedKey(0);
    for (const ZDataPack &entry : files.entries) {
        ZDataPack element;
        element.setValue(recordKey, element.childCount());
        element.appendChild(entry.clone());
        list.appendChild(element);
    }
}

void readFileRecords(const ZDataPack &pack, int position, FileRecordPacks &files)
{
    const ZDataPack list = ZCMD::indexedChild(pack, position);
    if (!list.isValid())
        return;
    files.entries.clear();
    const QString recordKey = ZDataPack::indexedKey(0);
    for (const ZDataPack &element : list.children()) {
        if (files.entries.size() >= ZCMD::ZCommandAction::MaxListEntries)
            break;
        if (!element.contains(recordKey)) {
            files.entries.append(element);
            continue;
        }
        bool isIndex = false;
        const int index = element.value(recordKey).toInt(&isIndex);
        // An element naming no child of its own carries no record
        if (isIndex && index >= 0 && index < element.childCount())
            files.entries.append(element.child(index));
    }
}

QVariant invokeFlagValue(const bool &flag)
{
    return flag;
}

bool invokeFlagOf(const QVariant &value)
{
    if (value.userType() == QMetaType::Bool)
        return value.toBool();
    return value.toInt() == 1;
}

ModifyPrePlanAttr::ModifyPrePlanAttr(const QString &preplanGuid, const QString &name,
                                     const QList<st_ProgramFileInfoStru> &records, int invokeType)
    : m_files(FileRecordPacks::of(records)), m_preplan(ZCMD::ZObjectRef<ZPrePlanMediaItem>::fromGuid(preplanGuid)),
      m_name(name), m_invokeFlag(invokeType == 1)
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
    preplan->setInvokeType(invokeType());
    if (!m_files.entries.isEmpty() && preplan->fileCount() > 0) {
        for (const st_ProgramFileInfoStru &record : m_files.records())
            preplan->updateFileRecord(record.guid, record);
        preplan->updateEndModeLogo();
    }
    zmsg::post<ZMsg::LibraryChanged>(nullptr, preplan, false);
}

} // namespace Preplan
} // namespace CmdImpl
