#include "model/show/zprogramvirtualfileitem.h"
#include "model/show/zmodelshowinit.h"

#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

void registerVirtualFileItem()
{
    ZMediaKinds::setFileItemCreator(
        MT_Virtual, [](const QString &guid, ZMediaItemBase *media) -> ZProgramFileItemBase * {
            return new (std::nothrow) ZProgramVirtualFileItem(guid, media);
        });
}
