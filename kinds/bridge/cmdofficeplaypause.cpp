#include "kinds/bridge/cmdofficeplaypause.h"

#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

OfficePlayPause::OfficePlayPause(const QString &guid, bool play) : m_guid(guid), m_play(play)
{
    writeArg(0, m_guid);
    writeArg(1, m_play);
}

OfficePlayPause::OfficePlayPause(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(1, m_play);
}

void OfficePlayPause::redo()
{
    if (auto *deck = dynamic_cast<ZPowerPointMediaItem *>(ZSafeObjectRegistry::instance()->find(m_guid)))
        deck->setPlaying(m_play);
}

} // namespace Media
} // namespace CmdImpl
