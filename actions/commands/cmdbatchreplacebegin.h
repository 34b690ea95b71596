#pragma once

#include <QList>
#include <QPointer>

#include "model/show/st_filereplacemapstru.h"
#include "base/core/zcommandaction.h"

class ZMediaItemBase;
class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Makes the replacements of many file items by one media: each new item takes its entry's GUID,
// stands right after the item it replaces and takes over its settings; the new items of one
// program share one engine object where they can.
class ZV_EXPORT BatchReplaceBegin : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BatchReplaceBegin, 507)

public:
    BatchReplaceBegin(const QList<st_FileReplaceMapStru> &records, ZMediaItemBase *media, bool builderFlag,
                      bool keepCloneAndModes, bool keepClone, bool independent);
    explicit BatchReplaceBegin(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::form<&writeRecords, &readRecords>(0, &BatchReplaceBegin::m_records),
                               ZCMD::target(1, &BatchReplaceBegin::m_boundMedia),
                               ZCMD::arg(2, &BatchReplaceBegin::m_builderFlag),
                               ZCMD::arg(3, &BatchReplaceBegin::m_keepCloneAndModes),
                               ZCMD::arg(4, &BatchReplaceBegin::m_keepClone),
                               ZCMD::arg(5, &BatchReplaceBegin::m_independent),
                               ZCMD::arg(6, &BatchReplaceBegin::m_instanceGuid));
    }
    QList<st_FileReplaceMapStru> records() const { return m_records; }
    QList<ZProgramFileItemBase *> results() const;
    // GUID of the media item a tool entrance makes, the same on every host (made by the builder).
    QString instanceGuid() const { return m_instanceGuid; }
    // The new file items (QList<ZProgramFileItemBase *>), empty until a redo made some.
    QVariant getResult() const override { return QVariant::fromValue(results()); }
    // 1292 with the old items first; 1293 with the empty list when nothing was made, 1293 without
    // payload when a tool entrance made no media item.
    void redo() override;

private:
    // Each record travels as an element pack holding the index of the record's own pack
    static void writeRecords(ZDataPack &pack, int position, const QList<st_FileReplaceMapStru> &records);
    static void readRecords(const ZDataPack &pack, int position, QList<st_FileReplaceMapStru> &records);

    QList<st_FileReplaceMapStru> m_records;
    ZCMD::ZObjectRef<ZMediaItemBase> m_boundMedia;
    QPointer<ZMediaItemBase> m_media;
    bool m_builderFlag = false;
    bool m_keepCloneAndModes = false;
    bool m_keepClone = false;
    bool m_independent = false;
    QString m_instanceGuid;
    QList<QPointer<ZProgramFileItemBase>> m_results;
};

} // namespace ProgramFile
} // namespace CmdImpl

Q_DECLARE_METATYPE(QList<ZProgramFileItemBase *>)
