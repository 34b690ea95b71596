#include "actions/commands/cmdaudioitembaseset.h"

#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandpacks.h"

namespace CmdImpl {
namespace AudioPlay {

AudioItemBaseSet::AudioItemBaseSet(const QStringList &guids, int fields, const QList<AudioPlayItem__> &items)
    : m_guids(guids), m_fields(fields), m_items(items)
{
    writeListArg(0, ZCMD::toVariantList(guids));
    writeArg(1, m_fields);
    // One child per item, each naming at its position 0 the child the item fills
    ZDataPack entries = writeRecordArg(2);
    for (const AudioPlayItem__ &item : items) {
        ZDataPack element;
        entries.appendChild(element);
        item.kpack(ZCMD::appendIndexedChild(element, 0));
    }
}

AudioItemBaseSet::AudioItemBaseSet(const QString &guid, int fields, const AudioPlayItem__ &item)
    : AudioItemBaseSet(QStringList{guid}, fields, QList<AudioPlayItem__>{item})
{
}

AudioItemBaseSet::AudioItemBaseSet(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    m_guids = ZCMD::toStringList(readListArg(0));
    readArg(1, m_fields);
    const ZDataPack entries = readRecordArg(2);
    if (!entries.isValid())
        return;
    for (const ZDataPack &element : entries.children()) {
        AudioPlayItem__ item;
        const ZDataPack record = ZCMD::indexedChild(element, 0);
        if (record.isValid())
            item.kunpack(record);
        m_items << item;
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
