#pragma once

#include <QPointer>
#include <QString>

#include "zcommandbase.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Switches from a replaced file item to its replacement and removes the replaced one.
class ZV_EXPORT ReplaceEnd : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 506;

    ReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime);
    // True when the switch was made.
    QVariant redo() override;

private:
    QString m_oldGuid;
    QPointer<ZProgramFileItemBase> m_new;
    qint64 m_switchTime = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
