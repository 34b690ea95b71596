#pragma once

#include <QList>
#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Plays or pauses program file items at one engine clock time; flag i belongs to GUID i.
class ZV_EXPORT PlayPause : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PlayPause, 511)

public:
    PlayPause(const QStringList &fileGuids, const QList<bool> &play, qint64 clock);
    PlayPause(const QString &fileGuid, bool play, qint64 clock);
    explicit PlayPause(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &PlayPause::m_files), ZCMD::list(1, &PlayPause::m_play),
                               ZCMD::arg(2, &PlayPause::m_clock));
    }

    QStringList fileGuids() const { return m_files; }
    QList<bool> playFlags() const { return m_play; }
    qint64 clock() const { return m_clock; }
    // Skips GUIDs naming no file item; prepares the pre-edit users, then plays or pauses the rest.
    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QStringList m_files;
    QList<bool> m_play;
    qint64 m_clock = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
