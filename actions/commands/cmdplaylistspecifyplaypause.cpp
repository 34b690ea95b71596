#include "actions/commands/cmdplaylistspecifyplaypause.h"

#include "actions/commands/cmdfilelookup.h"
#include "engine/core/izorvaneplaylist.h"
#include "kinds/items/playlist/zplaylistfileitem.h"

namespace CmdImpl {
namespace ProgramFile {

PlayListSpecifyPlayPause::PlayListSpecifyPlayPause(const QString &fileGuid, bool play, int entry, qint64 clock)
    : m_file(ZCMD::ZObjectRef<ZPlayListFileItem>::fromGuid(fileGuid)), m_play(play), m_clock(clock), m_entry(entry)
{
    writeFields(*this);
}

PlayListSpecifyPlayPause::PlayListSpecifyPlayPause(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PlayListSpecifyPlayPause::redo()
{
    if (!m_file)
        return;
    prepareForPreedit({m_file.get()});
    // Looked up again: the preparation may have let the item go
    ZPlayListFileItem *file = m_file;
    if (!file)
        return;
    if (!m_play) {
        file->pause(m_clock);
        return;
    }
    file->play(m_clock);
    if (auto *playlist = dynamic_cast<IZorvanePlaylist *>(file->coreObj()))
        playlist->SwitchPlayFile(m_entry);
}

} // namespace ProgramFile
} // namespace CmdImpl
