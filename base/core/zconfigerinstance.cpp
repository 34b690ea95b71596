// The settings store's singleton: it lives below the application's singleton mix-in, so its slot
// is kept here and joins the same registry and release list.
#include "platform/zconfig/zconfiger.h"

#include "base/core/zinstance.h"

ZConfiger *ZConfiger::instance()
{
    static std::atomic<ZConfiger *> object{nullptr};
    static ZOnce once;
    if (ZConfiger *made = object.load(std::memory_order_acquire))
        return made;
    // A throwing constructor leaves the flag unset, so the next call tries again.
    once.run([] { adoptSingleton(object, new ZConfiger(), true); });
    return object.load(std::memory_order_acquire);
}
