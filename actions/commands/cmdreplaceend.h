#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Switches from a replaced file item to its replacement and removes the replaced one: at once, or
// in real mode with the fade of "SwitchEffLen" ms.
class ZV_EXPORT ReplaceEnd : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 506;
    int type() const override { return TypeId; }

    ReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime);
    explicit ReplaceEnd(const ZDataPack &pack);
    // Nothing without the new item; 1016 with its program at the end and when the fade ends.
    void redo() override;

private:
    QString m_oldGuid;
    ZProgramFileItemBase *m_new = nullptr;
    qint64 m_switchTime = -1;
};

} // namespace ProgramFile
} // namespace CmdImpl
