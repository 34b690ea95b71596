#include "cmdremoveaudioitem.h"

#include "zaudioplaymanager.h"
#include "zcommandfactory.h"

namespace CmdImpl {
namespace AudioPlay {

namespace {
const ZCMD::ZCommandRegistration<RemoveAudioItem> removeAudioItemRegistration(RemoveAudioItem::TypeId);
}

RemoveAudioItem::RemoveAudioItem(const QStringList &guids) : m_guids(guids)
{
    QVariantList list;
    for (const QString &guid : guids)
        list << guid;
    writeListArg(0, list);
}

RemoveAudioItem::RemoveAudioItem(const QString &guid) : RemoveAudioItem(QStringList{guid}) {}

RemoveAudioItem::RemoveAudioItem(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    for (const QVariant &guid : readListArg(0))
        m_guids << guid.toString();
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
