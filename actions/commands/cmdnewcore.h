#pragma once

#include <QBitArray>

#include "base/core/zglobal.h"

class IZorvaneMedia;
class ZProgramFileItemBase;

namespace CmdImpl {

// What a file item keeps across a new engine object: play state and sound routing.
struct ZV_EXPORT NewCoreState
{
    int playState = 0;
    int soundCard = 0;
    QBitArray channels;
    static NewCoreState of(ZProgramFileItemBase *file);
};

// Gives the file item a new engine object of its media, paused at clock 0 and shown by its
// rectangles; null (the item keeps what it had) when none could be made. The object opens in the
// preview mode given (a single renewal asks for 0, a batch for the item's own).
ZV_EXPORT IZorvaneMedia *renewEngineObject(ZProgramFileItemBase *file, int previewMode);
// Re-applies the sound routing and the finished state, switches the new object's picture on (its
// sound as the item's audio switch says) and
// hands it to the item's clones on the same program.
ZV_EXPORT void finishRenewal(ZProgramFileItemBase *file, const NewCoreState &state);

} // namespace CmdImpl
