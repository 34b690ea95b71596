#include "actions/commands/cmdremoveaudioitem.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

RemoveAudioItem::RemoveAudioItem(const QStringList &guids) : m_guids(guids)
{
    writeFields(*this);
}

RemoveAudioItem::RemoveAudioItem(const QString &guid) : RemoveAudioItem(QStringList{guid}) {}

RemoveAudioItem::RemoveAudioItem(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void RemoveAudioItem::redo()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    // Positions in play-list order
    const QList<AudioPlayItem__> list = manager->playList();
    QList<int> positions;
    for (int i = 0; i < list.size(); ++i) {
        if (m_guids.contains(list.at(i).guid))
            positions << i;
    }
    manager->removeAudioItems(positions);
}

} // namespace AudioPlay
} // namespace CmdImpl
