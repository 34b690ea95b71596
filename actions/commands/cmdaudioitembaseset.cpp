#include "actions/commands/cmdaudioitembaseset.h"

#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandpacks.h"

namespace CmdImpl {
namespace AudioPlay {

AudioItemBaseSet::AudioItemBaseSet(const QStringList &guids, int fields, const QList<AudioPlayItem__> &items)
    : m_guids(guids), m_fields(fields), m_items(items)
{
    writeFields(*this);
}

AudioItemBaseSet::AudioItemBaseSet(const QString &guid, int fields, const AudioPlayItem__ &item)
    : AudioItemBaseSet(QStringList{guid}, fields, QList<AudioPlayItem__>{item})
{
}

AudioItemBaseSet::AudioItemBaseSet(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AudioItemBaseSet::writeItems(ZDataPack &pack, int position, const QList<AudioPlayItem__> &items)
{
    ZDataPack entries = ZCMD::appendIndexedChild(pack, position);
    for (const AudioPlayItem__ &item : items) {
        ZDataPack element;
        entries.appendChild(element);
        item.kpack(ZCMD::appendIndexedChild(element, 0));
    }
}

void AudioItemBaseSet::readItems(const ZDataPack &pack, int position, QList<AudioPlayItem__> &items)
{
    const ZDataPack entries = ZCMD::indexedChild(pack, position);
    if (!entries.isValid())
        return;
    for (const ZDataPack &element : entries.children()) {
        AudioPlayItem__ item;
        const ZDataPack record = ZCMD::indexedChild(element, 0);
        if (record.isValid())
            item.kunpack(record);
        items << item;
    }
}

AudioPlayItem__ AudioItemBaseSet::applyFields(const AudioPlayItem__ &stored, const AudioPlayItem__ &item, int fields)
{
    if (fields == Whole)
        return item;
    AudioPlayItem__ result = stored;
    if (fields & Volume)
        result.volume = item.volume;
    if (fields & Mode)
        result.mode = item.mode;
    if (fields & Path)
        result.path = item.path;
    if (fields & ShortCut)
        result.shortCut = item.shortCut;
    return result;
}

void AudioItemBaseSet::redo()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const QList<AudioPlayItem__> list = manager->playList();
    QStringList listGuids;
    for (const AudioPlayItem__ &entry : list)
        listGuids << entry.guid;
    const int count = qMin(m_guids.size(), m_items.size());
    for (int i = 0; i < count; ++i) {
        const int position = listGuids.indexOf(m_guids.at(i));
        if (position < 0)
            continue;
        manager->setAudioPlayItem(position, applyFields(list.at(position), m_items.at(i), m_fields));
    }
}

} // namespace AudioPlay
} // namespace CmdImpl
