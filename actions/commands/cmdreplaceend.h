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
    ZV_COMMAND(ReplaceEnd, 506)

public:
    ReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime);
    explicit ReplaceEnd(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &ReplaceEnd::m_old), ZCMD::target(1, &ReplaceEnd::m_new),
                               ZCMD::arg(2, &ReplaceEnd::m_switchTime));
    }
    // Nothing without the new item; 1016 with its program at the end and when the fade ends.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_old;
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_new;
    qint64 m_switchTime = -1;
};

} // namespace ProgramFile
} // namespace CmdImpl
