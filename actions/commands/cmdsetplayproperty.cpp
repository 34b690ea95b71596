#include "actions/commands/cmdsetplayproperty.h"

#include "actions/commands/cmdfilelookup.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

SetPlayProperty::SetPlayProperty(const QString &fileGuid, const ZPlayProperty &property)
    : m_file(fileGuid), m_property(property)
{
    writeArg(0, fileGuid);
    writeArg(1, property.offset);
    writeArg(2, property.cutStart);
    writeArg(3, property.cutEnd);
    writeArg(4, property.length);
    writeArg(5, property.loop);
    writeArg(6, property.holdAtEnd);
    writeArg(7, property.reserved1);
    writeArg(8, property.cutEnabled);
    writeArg(9, property.playMode);
    writeArg(10, property.playCount);
}

SetPlayProperty::SetPlayProperty(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_property.offset);
    readArg(2, m_property.cutStart);
    readArg(3, m_property.cutEnd);
    readArg(4, m_property.length);
    readArg(5, m_property.loop);
    readArg(6, m_property.holdAtEnd);
    readArg(7, m_property.reserved1);
    readArg(8, m_property.cutEnabled);
    readArg(9, m_property.playMode);
    readArg(10, m_property.playCount);
}

void SetPlayProperty::redo()
{
    if (ZProgramFileItemBase *file = findFileItem(m_file))
        file->setPlayProperty(m_property, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
