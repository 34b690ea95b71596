#pragma once

#include <QString>
#include <QVariant>

#include "zcommandaction.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Switches the line editing of a file item's render effect of a type.
class ZV_EXPORT LineEditEffect : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 524;
    int type() const override { return TypeId; }

    LineEditEffect(const QString &fileGuid, int type, bool lineEdit);
    QString fileGuid() const { return m_file; }
    // True when the file item took the change; message 1297 tells of it.
    void redo() override;

private:
    QString m_file;
    int m_type = 0;
    bool m_flag = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
