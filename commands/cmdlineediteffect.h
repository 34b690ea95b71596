#pragma once

#include <QString>
#include <QVariant>

#include "zcommandbase.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Switches the line editing of a file item's render effect of a type.
class ZV_EXPORT LineEditEffect : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 524;

    LineEditEffect(const QString &fileGuid, int type, bool lineEdit);
    QString fileGuid() const { return m_file; }
    // True when the file item took the change; message 1297 tells of it.
    QVariant redo() override;

private:
    QString m_file;
    int m_type = 0;
    bool m_flag = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
