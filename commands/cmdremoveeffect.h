#pragma once

#include <QString>
#include <QVariant>

#include "zcommandbase.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Removes a file item's render effect of a type.
class ZV_EXPORT RemoveEffect : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 520;

    RemoveEffect(const QString &fileGuid, int type);
    QString fileGuid() const { return m_file; }
    // True when the file item took the change; message 1297 tells of it.
    QVariant redo() override;

private:
    QString m_file;
    int m_type = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
