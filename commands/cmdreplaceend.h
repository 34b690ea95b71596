#pragma once

#include <QPointer>
#include <QString>

#include "zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Switches from a replaced file item to its replacement and removes the replaced one.
class ZV_EXPORT ReplaceEnd : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 506;
    int type() const override { return TypeId; }

    ReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime);
    // True when the switch was made.
    void redo() override;

private:
    QString m_oldGuid;
    QPointer<ZProgramFileItemBase> m_new;
    qint64 m_switchTime = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
