#include "kinds/bridge/cmdofficeplaypause.h"

#include "base/core/zcommandfactory.h"
#include "kinds/bridge/zpowerpointmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<OfficePlayPause> officePlayPauseRegistration(OfficePlayPause::TypeId);
}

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
