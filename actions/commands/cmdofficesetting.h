#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramOfficeFileItem;

namespace CmdImpl {
namespace ProgramFile {

// Sets the start page of an Office or PDF document item.
class ZV_EXPORT OfficeSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(OfficeSetting, 517)

public:
    OfficeSetting(const QString &fileGuid, bool specifyStartPage, int startPage);
    explicit OfficeSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &OfficeSetting::m_file), ZCMD::arg(1, &OfficeSetting::m_specify),
                               ZCMD::arg(2, &OfficeSetting::m_page));
    }
    // Nothing when the GUID names no Office item; the page only for document kinds.
    void redo() override;

protected:
    int attributes() const override { return 0x15; }

private:
    ZCMD::ZObjectRef<ZProgramOfficeFileItem> m_file;
    bool m_specify = false;
    int m_page = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
