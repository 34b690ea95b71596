#include "kinds/bridge/cmdofficeplaypause.h"

#include "kinds/bridge/ppt/zpowerpointmediaitem.h"

namespace CmdImpl {
namespace Media {

OfficePlayPause::OfficePlayPause(const QString &guid, bool play)
    : m_deck(ZCMD::ZObjectRef<ZPowerPointMediaItem>::fromGuid(guid)), m_play(play)
{
    writeFields(*this);
}

OfficePlayPause::OfficePlayPause(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void OfficePlayPause::redo()
{
    if (ZPowerPointMediaItem *deck = m_deck)
        deck->setPlaying(m_play);
}

} // namespace Media
} // namespace CmdImpl
