#pragma once

#include <QMap>
#include <QString>

#include "model/show/st_programfileinfostru.h"
#include "actions/commands/cmdfieldforms.h"
#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Applies to a program file item the groups of an edited file record that the change bits name.
class ZV_EXPORT BaseSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BaseSetting, 516)

public:
    // Bits: 0x1 times and time cut, 0x2 play mode and count, 0x4 end mode and next resource, 0x8 YC
    // stretch, 0x10 alpha, 0x20 keep aspect, 0x40 continue progress, 0x100 lost-signal state,
    // 0x1000 sound card and channels, 0x2000 Office page output, 0x4000 colour and clip, 0x8000
    // mirror, 0x10000 time code.
    BaseSetting(const QString &fileGuid, qint64 bits, const st_ProgramFileInfoStru &record,
                const QMap<int, bool> &extra = {});
    explicit BaseSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &BaseSetting::m_file),
                               ZCMD::form<&writeRecordPack, &readRecordPack>(1, &BaseSetting::m_recordPack),
                               ZCMD::arg(2, &BaseSetting::m_bits),
                               ZCMD::form<&writeExtra, &readExtra>(3, &BaseSetting::m_extra),
                               ZCMD::arg(4, &BaseSetting::m_cloneId));
    }
    QString cloneId() const { return m_cloneId; }
    qint64 bits() const { return m_bits; }
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    // One child per entry in key order: the key at position 0, the flag at 1
    static void writeExtra(ZDataPack &pack, int position, const QMap<int, bool> &extra);
    static void readExtra(const ZDataPack &pack, int position, QMap<int, bool> &extra);
    void applyTimes(ZProgramFileItemBase *file);
    void applyPlayMode(ZProgramFileItemBase *file);
    void applyEndMode(ZProgramFileItemBase *file);
    void applyPicture(ZProgramFileItemBase *file);
    void applySound(ZProgramFileItemBase *file);
    void applyOffice(ZProgramFileItemBase *file);

    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    // The record as its sender packed it (a reader rounds the volume), and as read from it
    ZDataPack m_recordPack;
    st_ProgramFileInfoStru m_record;
    qint64 m_bits = 0;
    QMap<int, bool> m_extra;
    QString m_cloneId;
};

} // namespace ProgramFile
} // namespace CmdImpl
