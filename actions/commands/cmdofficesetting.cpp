#include "actions/commands/cmdofficesetting.h"

#include "model/show/zprogramofficefileitem.h"

namespace CmdImpl {
namespace ProgramFile {

OfficeSetting::OfficeSetting(const QString &fileGuid, bool specifyStartPage, int startPage)
    : m_file(ZCMD::ZObjectRef<ZProgramOfficeFileItem>::fromGuid(fileGuid)), m_specify(specifyStartPage),
      m_page(startPage)
{
    writeFields(*this);
}

OfficeSetting::OfficeSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void OfficeSetting::redo()
{
    ZProgramOfficeFileItem *office = m_file;
    if (!office)
        return;
    office->setStartPageSpecified(m_specify);
    office->gotoPage(m_page, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
