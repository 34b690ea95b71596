#include "actions/commands/cmdplaylistspecifyplaypause.h"

#include "actions/commands/cmdfilelookup.h"
#include "izorvaneplaylist.h"
#include "kinds/items/playlist/zplaylistfileitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
ZPlayListFileItem *findPlayList(const QString &guid)
{
    return dynamic_cast<ZPlayListFileItem *>(ZSafeObjectRegistry::instance()->find(guid));
}
} // namespace

PlayListSpecifyPlayPause::PlayListSpecifyPlayPause(const QString &fileGuid, bool play, int entry, qint64 clock)
    : m_file(fileGuid), m_play(play), m_clock(clock), m_entry(entry)
{
    writeArg(0, fileGuid);
    writeArg(1, play);
    writeArg(2, entry);
    writeArg(3, clock);
}

PlayListSpecifyPlayPause::PlayListSpecifyPlayPause(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    readArg(1, m_play);
    readArg(2, m_entry);
    readArg(3, m_clock);
}

void PlayListSpecifyPlayPause::redo()
{
    if (!findPlayList(m_file))
        return;
    prepareForPreedit({findPlayList(m_file)});
    ZPlayListFileItem *file = findPlayList(m_file);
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
