#pragma once

#include <QList>
#include <QStringList>

#include "model/audio/audioplayitem.h"
#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Changes play-list entries: entry guids[i] takes from items[i] the fields the word selects
// (0x1 volume, 0x2 mode, 0x4 hot key, 0x8 path; exactly 0xFFFFFFF the whole entry). The lists
// are walked to the shorter length.
class ZV_EXPORT AudioItemBaseSet : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AudioItemBaseSet, 807)

public:
    static constexpr int Volume = 0x1;
    static constexpr int Mode = 0x2;
    static constexpr int ShortCut = 0x4;
    static constexpr int Path = 0x8;
    static constexpr int Whole = 0xFFFFFFF;

    AudioItemBaseSet(const QStringList &guids, int fields, const QList<AudioPlayItem__> &items);
    AudioItemBaseSet(const QString &guid, int fields, const AudioPlayItem__ &item);
    explicit AudioItemBaseSet(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &AudioItemBaseSet::m_guids), ZCMD::arg(1, &AudioItemBaseSet::m_fields),
                               ZCMD::form<&writeItems, &readItems>(2, &AudioItemBaseSet::m_items));
    }

    void redo() override;
    // The entry with the selected fields of the new one.
    static AudioPlayItem__ applyFields(const AudioPlayItem__ &stored, const AudioPlayItem__ &item, int fields);

private:
    // One child per entry, each naming at its position 0 the child the entry fills
    static void writeItems(ZDataPack &pack, int position, const QList<AudioPlayItem__> &items);
    static void readItems(const ZDataPack &pack, int position, QList<AudioPlayItem__> &items);

    QStringList m_guids;
    int m_fields = 0;
    QList<AudioPlayItem__> m_items;
};

} // namespace AudioPlay
} // namespace CmdImpl
