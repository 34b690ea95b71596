#pragma once

#include <QStringList>

#include "zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Gives each named file item a fresh engine object of its own media.
class ZV_EXPORT BatchReplaceNewCore : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 531;
    int type() const override { return TypeId; }

    explicit BatchReplaceNewCore(const QStringList &fileGuids);
    QStringList fileGuids() const { return m_files; }
    // The number of file items that got a new object.
    void redo() override;

private:
    QStringList m_files;
};

} // namespace ProgramFile
} // namespace CmdImpl
