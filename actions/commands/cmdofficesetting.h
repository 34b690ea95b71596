#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Sets the start page of an Office or PDF document item.
class ZV_EXPORT OfficeSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 517;
    int type() const override { return TypeId; }

    OfficeSetting(const QString &fileGuid, bool specifyStartPage, int startPage);
    explicit OfficeSetting(const ZDataPack &pack);
    // Nothing when the GUID names no Office item; the page only for document kinds.
    void redo() override;

protected:
    int attributes() const override { return 0x15; }

private:
    QString m_file;
    bool m_specify = false;
    int m_page = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
