#include "zprogramvirtualfileitem.h"

#include "zglobalinitializer.h"
#include "zmediatypes.h"

namespace zprogramvirtualfileitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerFileItemCreator(
    MT_Virtual, [](const QString &guid, ZMediaItemBase *media) -> ZProgramFileItemBase * {
        return new (std::nothrow) ZProgramVirtualFileItem(guid, media);
    });
} // namespace zprogramvirtualfileitem
