#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Moves a program file item to an index of its layer (its drawing order there).
class ZV_EXPORT SetRenderLevel : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetRenderLevel, 509)

public:
    SetRenderLevel(const QString &fileGuid, int level);
    explicit SetRenderLevel(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &SetRenderLevel::m_file), ZCMD::arg(1, &SetRenderLevel::m_level));
    }
    QString fileGuid() const { return m_file.guid(); }
    int level() const { return m_level; }
    // The layer refuses an index outside its items and the item's own index.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    int m_level = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
