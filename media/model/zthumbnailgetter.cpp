#include "zthumbnailgetter.h"

#include <QPixmap>

#include "zmediaitembase.h"
#include "zmsgengine.h"
#include "zthumbnailmanager.h"

namespace zthumbnailgetter {
constexpr int MsgThumbnailChanged = 2604;
} // namespace zthumbnailgetter

ZThumbnailGetter::ZThumbnailGetter() : m_manager(ZThumbnailManager::instance())
{
    autoRelease = true;
    if (m_manager)
        connect(m_manager, &ZThumbnailManager::getMeidaImageDone, this, &ZThumbnailGetter::onMediaImageDone);
}

bool ZThumbnailGetter::requestThumbnail(ZMediaItemBase *item)
{
    // Nothing is asked for without an item or a manager
    if (!item || !m_manager)
        return false;
    m_manager->requestThumbnail(item);
    return true;
}

void ZThumbnailGetter::loadThumbnail(ZMediaItemBase *item, QPixmap *thumbnail)
{
    Q_UNUSED(thumbnail)
    requestThumbnail(item);
}

void ZThumbnailGetter::onMediaImageDone(ZMediaItemBase *item, QImage image)
{
    if (!item)
        return;
    item->setThumbnail(QPixmap::fromImage(image), true);
    ZMsgEngine::instance()->postData(zthumbnailgetter::MsgThumbnailChanged, item, true);
}
