#pragma once

#include <QString>
#include <QVariant>

#include "zcommandaction.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Removes a file item's render effect of a type.
class ZV_EXPORT RemoveEffect : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 520;
    int type() const override { return TypeId; }

    RemoveEffect(const QString &fileGuid, int type);
    QString fileGuid() const { return m_file; }
    // True when the file item took the change; message 1297 tells of it.
    void redo() override;

private:
    QString m_file;
    int m_type = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
