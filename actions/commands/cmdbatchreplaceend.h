#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Switches from replaced file items to their replacements and removes the replaced ones: at once,
// or in real mode with the fade of "SwitchEffLen" ms unless told to go without transition.
class ZV_EXPORT BatchReplaceEnd : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BatchReplaceEnd, 508)

public:
    BatchReplaceEnd(const QStringList &oldGuids, const QStringList &newGuids, qint64 switchTime, bool noTransition);
    explicit BatchReplaceEnd(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &BatchReplaceEnd::m_old), ZCMD::list(1, &BatchReplaceEnd::m_new),
                               ZCMD::arg(2, &BatchReplaceEnd::m_switchTime),
                               ZCMD::arg(3, &BatchReplaceEnd::m_noTransition));
    }
    // 1293 and then 1016 (queued) when the switch has finished.
    void redo() override;

private:
    void switchAtOnce();
    void fade(qint64 length);

    QStringList m_old;
    QStringList m_new;
    qint64 m_switchTime = -1;
    bool m_noTransition = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
