#include "actions/commands/cmdaddaudioitem.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AddAudioItem::AddAudioItem(const QStringList &guids, const QStringList &paths) : m_guids(guids), m_paths(paths)
{
    writeFields(*this);
}

AddAudioItem::AddAudioItem(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddAudioItem::redo()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const int count = qMin(m_guids.size(), m_paths.size());
    for (int i = 0; i < count; ++i)
        manager->addAudioItem(m_guids.at(i), m_paths.at(i));
}

} // namespace AudioPlay
} // namespace CmdImpl
