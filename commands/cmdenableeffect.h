#pragma once

#include <QString>
#include <QVariant>

#include "zcommandaction.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Switches a file item's render effect of a type on or off.
class ZV_EXPORT EnableEffect : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 523;
    int type() const override { return TypeId; }

    EnableEffect(const QString &fileGuid, int type, bool enable);
    explicit EnableEffect(const ZDataPack &pack);
    QString fileGuid() const { return m_file; }
    // Message 1297 with the type, also when the item lacks the effect.
    void redo() override;

private:
    QString m_file;
    int m_type = 0;
    bool m_flag = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
