#include "model/show/zprogramvirtualfileitem.h"
#include "model/show/zmodelshowinit.h"

#include "base/core/zglobalinitializer.h"
#include "model/media/zmediatypes.h"

void registerVirtualFileItem()
{
    ZGlobalInitializer::registerFileItemCreator(
        MT_Virtual, [](const QString &guid, ZMediaItemBase *media) -> ZProgramFileItemBase * {
            return new (std::nothrow) ZProgramVirtualFileItem(guid, media);
        });
}
