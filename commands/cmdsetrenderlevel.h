#pragma once

#include <QString>

#include "zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Moves a program file item to an index of its layer.
class ZV_EXPORT SetRenderLevel : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 509;
    int type() const override { return TypeId; }

    SetRenderLevel(const QString &fileGuid, int level);
    QString fileGuid() const { return m_file; }
    int level() const { return m_level; }
    // True when the file item was found in a layer.
    void redo() override;

private:
    QString m_file;
    int m_level = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
