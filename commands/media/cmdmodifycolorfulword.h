#pragma once

#include "zcolorfulwordparam.h"
#include "zcommandaction.h"

class ZColofulWordMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Hands an art-text look to an art-text item: the item (key 0, its GUID, resolved by a
// precondition) and the look's stream form (key 1, a byte array); then posts 1605 from the item.
// Runs only where the item exists as art text.
class ZV_EXPORT ModifyColorfulWord : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 238;
    int type() const override { return TypeId; }

    ModifyColorfulWord(ZMediaItemBase *item, const ColorfulWord::ZColorfulWordParam &settings);
    // A missing look reads from an empty array.
    explicit ModifyColorfulWord(const ZDataPack &pack);

    void redo() override;

    const ColorfulWord::ZColorfulWordParam &settings() const { return m_settings; }

private:
    ZColofulWordMediaItem *m_item = nullptr;
    ColorfulWord::ZColorfulWordParam m_settings;
};

} // namespace Media
} // namespace CmdImpl
