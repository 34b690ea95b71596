#include "actions/commands/cmdofficesetting.h"

#include "model/show/zprogramofficefileitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

OfficeSetting::OfficeSetting(const QString &fileGuid, bool specifyStartPage, int startPage)
    : m_file(fileGuid), m_specify(specifyStartPage), m_page(startPage)
{
    writeArg(0, fileGuid);
    writeArg(1, specifyStartPage);
    writeArg(2, startPage);
}

OfficeSetting::OfficeSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_specify);
    readArg(2, m_page);
}

void OfficeSetting::redo()
{
    auto *office = dynamic_cast<ZProgramOfficeFileItem *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!office)
        return;
    office->setStartPageSpecified(m_specify);
    office->gotoPage(m_page, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
