#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Takes a program file item out of its layer.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Remove, 503)

public:
    explicit Remove(const QString &fileGuid);
    explicit Remove(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &Remove::m_file)); }
    QString fileGuid() const { return m_file.guid(); }
    // Nothing when the GUID names no file item.
    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
