#pragma once

#include <QString>
#include <QVariant>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Removes a file item's render effect of a type and its pack under "Effects".
class ZV_EXPORT RemoveEffect : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 520;
    int type() const override { return TypeId; }

    RemoveEffect(const QString &fileGuid, int type);
    explicit RemoveEffect(const ZDataPack &pack);
    QString fileGuid() const { return m_file; }
    // Message 1296 with the type, also when the item lacks the effect.
    void redo() override;

private:
    QString m_file;
    int m_type = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
