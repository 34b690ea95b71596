#include "model/show/zprogramvirtualfileitem.h"

#include "base/core/zglobalinitializer.h"
#include "model/media/zmediatypes.h"

namespace zprogramvirtualfileitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerFileItemCreator(
    MT_Virtual, [](const QString &guid, ZMediaItemBase *media) -> ZProgramFileItemBase * {
        return new (std::nothrow) ZProgramVirtualFileItem(guid, media);
    });
} // namespace zprogramvirtualfileitem
