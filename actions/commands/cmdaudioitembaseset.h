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
public:
    static constexpr int TypeId = 807;
    int type() const override { return TypeId; }

    static constexpr int Volume = 0x1;
    static constexpr int Mode = 0x2;
    static constexpr int ShortCut = 0x4;
    static constexpr int Path = 0x8;
    static constexpr int Whole = 0xFFFFFFF;

    AudioItemBaseSet(const QStringList &guids, int fields, const QList<AudioPlayItem__> &items);
    AudioItemBaseSet(const QString &guid, int fields, const AudioPlayItem__ &item);
    explicit AudioItemBaseSet(const ZDataPack &pack);

    void redo() override;
    // The entry with the selected fields of the new one.
    static AudioPlayItem__ applyFields(const AudioPlayItem__ &stored, const AudioPlayItem__ &item, int fields);

private:
    QStringList m_guids;
    int m_fields = 0;
    QList<AudioPlayItem__> m_items;
};

} // namespace AudioPlay
} // namespace CmdImpl
