#pragma once

#include <QStringList>

#include "zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Switches from the replaced file items to their replacements and removes the replaced ones.
class ZV_EXPORT BatchReplaceEnd : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 508;
    int type() const override { return TypeId; }

    BatchReplaceEnd(const QStringList &oldGuids, const QStringList &newGuids, qint64 switchTime, bool noTransition);
    // The number of replaced items removed.
    void redo() override;

private:
    QStringList m_old;
    QStringList m_new;
    qint64 m_switchTime = 0;
    bool m_noTransition = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
