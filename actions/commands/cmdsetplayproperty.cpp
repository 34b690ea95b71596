#include "actions/commands/cmdsetplayproperty.h"

#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

SetPlayProperty::SetPlayProperty(const QString &fileGuid, const ZPlayProperty &property)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_offset(property.offset),
      m_cutStart(property.cutStart), m_cutEnd(property.cutEnd), m_length(property.length), m_loop(property.loop),
      m_holdAtEnd(property.holdAtEnd), m_reserved1(property.reserved1), m_cutEnabled(property.cutEnabled),
      m_playMode(property.playMode), m_reserved2(property.reserved2), m_playCount(property.playCount)
{
    writeFields(*this);
}

SetPlayProperty::SetPlayProperty(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

ZPlayProperty SetPlayProperty::property() const
{
    ZPlayProperty property;
    property.offset = m_offset;
    property.cutStart = m_cutStart;
    property.cutEnd = m_cutEnd;
    property.length = m_length;
    property.loop = m_loop;
    property.holdAtEnd = m_holdAtEnd;
    property.reserved1 = m_reserved1;
    property.cutEnabled = m_cutEnabled;
    property.playMode = m_playMode;
    property.reserved2 = m_reserved2;
    property.playCount = m_playCount;
    return property;
}

void SetPlayProperty::redo()
{
    if (ZProgramFileItemBase *file = m_file)
        file->setPlayProperty(property(), true);
}

} // namespace ProgramFile
} // namespace CmdImpl
