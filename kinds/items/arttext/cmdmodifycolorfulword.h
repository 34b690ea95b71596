#pragma once

#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Hands an art-text look (in its stream form) to an art-text item, then posts 1605 from the item.
// Runs only where the item exists as art text.
class ZV_EXPORT ModifyColorfulWord : public ItemStreamCommand<ZColofulWordMediaItem, ColorfulWord::ZColorfulWordParam>
{
    ZV_COMMAND(ModifyColorfulWord, 238)

public:
    ModifyColorfulWord(ZMediaItemBase *item, const ColorfulWord::ZColorfulWordParam &settings)
        : ItemStreamCommand(item, settings)
    {
    }
    // A record that does not read whole (short or refused) makes a command that changes nothing.
    explicit ModifyColorfulWord(const ZDataPack &pack);

    void redo() override;

private:
    bool m_readable = true;
};

} // namespace Media
} // namespace CmdImpl
