#include "model/show/iprogramtimeline.h"

#include "base/core/zinstalledhook.h"

namespace zfiletimeeffecthooks {
using TimeEffectHooks = ZInstalledHook<FileTimeEffectHooks>;
} // namespace zfiletimeeffecthooks

void installFileTimeEffectHooks(const FileTimeEffectHooks &hooks)
{
    zfiletimeeffecthooks::TimeEffectHooks::install(hooks);
}

ZTimeEffect *makeFileTimeEffect(ZProgramFileItemBase *file)
{
    const FileTimeEffectHooks &hooks = zfiletimeeffecthooks::TimeEffectHooks::get();
    return hooks.make ? hooks.make(file) : nullptr;
}

void attachFileTimeEffect(ZTimeEffect *effects, const ZDataPack &filePack, const ZDataPack &source)
{
    const FileTimeEffectHooks &hooks = zfiletimeeffecthooks::TimeEffectHooks::get();
    if (effects && hooks.attach)
        hooks.attach(effects, filePack, source);
}

void switchFileTimeEffect(ZTimeEffect *effects, int id, bool on)
{
    const FileTimeEffectHooks &hooks = zfiletimeeffecthooks::TimeEffectHooks::get();
    if (effects && hooks.switchEffect)
        hooks.switchEffect(effects, id, on);
}
