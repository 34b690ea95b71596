#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Switches from replaced file items to their replacements and removes the replaced ones: at once,
// or in real mode with the fade of "SwitchEffLen" ms unless told to go without transition.
class ZV_EXPORT BatchReplaceEnd : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 508;
    int type() const override { return TypeId; }

    BatchReplaceEnd(const QStringList &oldGuids, const QStringList &newGuids, qint64 switchTime, bool noTransition);
    explicit BatchReplaceEnd(const ZDataPack &pack);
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
