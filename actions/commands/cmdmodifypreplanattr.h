#pragma once

#include <QList>

#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Program file records in the form the pre-plan stores them: one pack named "file" each. The
// command carries these packs, so every host, the sender too, stores what the packs say (a record
// read from its pack may differ from the one packed: a fractional volume is read rounded).
struct ZV_EXPORT FileRecordPacks
{
    QList<ZDataPack> entries;
    static FileRecordPacks of(const QList<st_ProgramFileInfoStru> &records);
    QList<st_ProgramFileInfoStru> records() const;
};
// As a list argument at the position: one element pack per record, its key of position 0 the index
// of the child the record's pack is. Read also in the earlier form, the record packs straight under
// the list (an element without that key is the record's pack itself); a pack without the list keeps
// the member. At most ZCommandAction::MaxListEntries read.
ZV_EXPORT void writeFileRecords(ZDataPack &pack, int position, const FileRecordPacks &files);
ZV_EXPORT void readFileRecords(const ZDataPack &pack, int position, FileRecordPacks &files);
// The invoke type as a flag: true only for 1. An integer (the earlier form) reads as that test.
ZV_EXPORT QVariant invokeFlagValue(const bool &flag);
ZV_EXPORT bool invokeFlagOf(const QVariant &value);

// Renames a pre-plan, sets how its programs are invoked and writes program file records into its
// stored files.
class ZV_EXPORT ModifyPrePlanAttr : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ModifyPrePlanAttr, 308)

public:
    // The invoke type travels as a flag, true only for 1: any other type is stored as 0.
    ModifyPrePlanAttr(const QString &preplanGuid, const QString &name, const QList<st_ProgramFileInfoStru> &records,
                      int invokeType);
    explicit ModifyPrePlanAttr(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &ModifyPrePlanAttr::m_preplan), ZCMD::arg(1, &ModifyPrePlanAttr::m_name),
                               ZCMD::form<&writeFileRecords, &readFileRecords>(2, &ModifyPrePlanAttr::m_files),
                               ZCMD::argVia<&invokeFlagValue, &invokeFlagOf>(3, &ModifyPrePlanAttr::m_invokeFlag));
    }

    // Nothing when the pre-plan is gone; else message 1708. Main thread.
    void redo() override;

    QString preplanName() const { return m_name; }
    int invokeType() const { return m_invokeFlag ? 1 : 0; }
    QList<st_ProgramFileInfoStru> records() const { return m_files.records(); }

protected:
    int attributes() const override { return 0x05; }

private:
    FileRecordPacks m_files;
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    QString m_name;
    bool m_invokeFlag = false;
};

} // namespace Preplan
} // namespace CmdImpl
