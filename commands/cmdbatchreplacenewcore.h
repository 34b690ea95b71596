#pragma once

#include <QStringList>

#include "zcommandbase.h"

namespace CmdImpl {
namespace ProgramFile {

// Gives each named file item a fresh engine object of its own media.
class ZV_EXPORT BatchReplaceNewCore : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 531;

    explicit BatchReplaceNewCore(const QStringList &fileGuids);
    QStringList fileGuids() const { return m_files; }
    // The number of file items that got a new object.
    QVariant redo() override;

private:
    QStringList m_files;
};

} // namespace ProgramFile
} // namespace CmdImpl
