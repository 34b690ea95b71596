#pragma once

#include <QString>
#include <functional>

#include "base/core/zglobal.h"

class ZProgramFileItemBase;
class ZRenderRectBase;

namespace CmdImpl {

// Settings of the switch from replaced file items to their replacements.
struct ZV_EXPORT ReplaceSwitchSettings
{
    bool realMode = false;
    bool batchReplacing = false;
    qint64 length = 0;
    // "RealMode", "RT_BatchReplacing" and "SwitchEffLen" as they are now.
    static ReplaceSwitchSettings read();
    // The fade switch: real mode, no batch replacement running.
    bool fades() const { return realMode && !batchReplacing; }
    // A new item starts invisible because a fade will show it.
    bool fadesIn() const { return fades() && length != 0; }
};

// Whether the item's engine object is played by more than this item.
ZV_EXPORT bool sharesEngineObject(ZProgramFileItemBase *file);
// Queues the rectangle's fade switch with the switch flag (2 out, 1 in); the flag returns to 0 and
// then onFinished runs when the fade ends.
ZV_EXPORT void queueReplaceFade(ZRenderRectBase *rect, int flag, qint64 length, const std::function<void()> &onFinished);
// Removes the file item registered under the GUID from its layer, when it is still there.
ZV_EXPORT void removeFileByGuid(const QString &guid);

} // namespace CmdImpl
