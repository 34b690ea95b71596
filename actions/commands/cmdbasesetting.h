#pragma once

#include <QMap>
#include <QString>

#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Applies to a program file item the groups of an edited file record that the change bits name.
class ZV_EXPORT BaseSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 516;
    int type() const override { return TypeId; }

    // Bits: 0x1 times and time cut, 0x2 play mode and count, 0x4 end mode and next resource, 0x8 YC
    // stretch, 0x10 alpha, 0x20 keep aspect, 0x40 continue progress, 0x100 lost-signal state,
    // 0x1000 sound card and channels, 0x2000 Office page output, 0x4000 colour and clip, 0x8000
    // mirror, 0x10000 time code.
    BaseSetting(const QString &fileGuid, qint64 bits, const st_ProgramFileInfoStru &record,
                const QMap<int, bool> &extra = {});
    explicit BaseSetting(const ZDataPack &pack);
    QString cloneId() const { return m_cloneId; }
    qint64 bits() const { return m_bits; }
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    void applyTimes(ZProgramFileItemBase *file);
    void applyPlayMode(ZProgramFileItemBase *file);
    void applyEndMode(ZProgramFileItemBase *file);
    void applyPicture(ZProgramFileItemBase *file);
    void applySound(ZProgramFileItemBase *file);
    void applyOffice(ZProgramFileItemBase *file);

    QString m_file;
    st_ProgramFileInfoStru m_record;
    qint64 m_bits = 0;
    QMap<int, bool> m_extra;
    QString m_cloneId;
};

} // namespace ProgramFile
} // namespace CmdImpl
