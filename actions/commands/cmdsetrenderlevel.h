#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Moves a program file item to an index of its layer (its drawing order there).
class ZV_EXPORT SetRenderLevel : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 509;
    int type() const override { return TypeId; }

    SetRenderLevel(const QString &fileGuid, int level);
    explicit SetRenderLevel(const ZDataPack &pack);
    QString fileGuid() const { return m_file; }
    int level() const { return m_level; }
    // The layer refuses an index outside its items and the item's own index.
    void redo() override;

private:
    QString m_file;
    int m_level = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
