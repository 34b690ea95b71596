#pragma once

#include <QString>

#include "base/core/zcommandaction.h"
#include "model/media/zplayproperty.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Replaces a program file item's play property record; each field travels at its own position.
class ZV_EXPORT SetPlayProperty : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetPlayProperty, 533)

public:
    SetPlayProperty(const QString &fileGuid, const ZPlayProperty &property);
    explicit SetPlayProperty(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = SetPlayProperty;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_file), ZCMD::arg(1, &C::m_offset), ZCMD::arg(2, &C::m_cutStart),
                               ZCMD::arg(3, &C::m_cutEnd), ZCMD::arg(4, &C::m_length), ZCMD::arg(5, &C::m_loop),
                               ZCMD::arg(6, &C::m_holdAtEnd), ZCMD::arg(7, &C::m_reserved1),
                               ZCMD::arg(8, &C::m_cutEnabled), ZCMD::arg(9, &C::m_playMode),
                               ZCMD::arg(10, &C::m_playCount));
    }
    QString fileGuid() const { return m_file.guid(); }
    ZPlayProperty property() const;
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    // The record's fields, each of its own type
    qint64 m_offset = 0;
    qint64 m_cutStart = 0;
    qint64 m_cutEnd = 0;
    qint64 m_length = 0;
    int m_loop = 0;
    int m_holdAtEnd = 0;
    int m_reserved1 = 0;
    int m_cutEnabled = 0;
    int m_playMode = 0;
    // Not packed: nothing reads it
    int m_reserved2 = 0;
    qint64 m_playCount = 1;
};

} // namespace ProgramFile
} // namespace CmdImpl
