#include "actions/media/cmdmediaaddfile.h"

#include <QDir>
#include <QFileInfo>
#include <any>

#include "platform/zconfig/zconfiger.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zimagemediaitem.h"
#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace CmdImpl {
namespace Media {

namespace {
int officeTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::Document);
}

QList<qint64> fileSizes(const QStringList &paths)
{
    QList<qint64> sizes;
    for (const QString &path : paths)
        sizes << QFileInfo(path).size();
    return sizes;
}
} // namespace

AddFile::AddFile(const QString &groupGuid, const QString &path, const QString &guid)
    : AddFile(groupGuid, QStringList{path}, QStringList{guid}, -1)
{
}

AddFile::AddFile(const QString &groupGuid, const QStringList &paths, const QStringList &guids, int index)
    : m_guids(guids), m_group(ZCMD::ZObjectRef<ZMediaGroup>::fromGuid(groupGuid)), m_paths(paths),
      m_sizes(fileSizes(paths)), m_index(index)
{
    writeFields(*this);
}

AddFile::AddFile(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    // Every host places the new items alike: the index travels too.
    readFields(*this);
}

ZMediaItemBase *AddFile::createItem(ZMediaGroup *group, const QString &guid, int mediaType, const QString &path,
                                    qint64 size) const
{
    ZMediaManager *manager = ZMediaManager::instance();
    // A GUID that names a live object makes nothing.
    if (guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(guid))
        return nullptr;
    ZMediaItemBase *item = nullptr;
    if (mediaType == MT_Video || mediaType == MT_Audio) {
        item = ZFileMediaItem::createForFile(group, guid, mediaType, path, size);
    } else if (mediaType == MT_Picture) {
        item = ZImageMediaItem::create(group, guid, path, size);
    } else if (mediaType & officeTypes()) {
        // The document bridge shows one PowerPoint file once.
        if (mediaType == MT_PPT && dynamic_cast<ZPowerPointMediaItem *>(manager->findItemByPath(path)))
            return nullptr;
        ZDataPack record;
        record.setValue(QStringLiteral("type"), mediaType);
        record.setValue(QStringLiteral("resourceid"), guid);
        record.setValue(QStringLiteral("path"), path);
        record.setValue(QStringLiteral("name"), QFileInfo(path).fileName());
        record.setValue(QStringLiteral("size"), size < 0 ? QFileInfo(path).size() : size);
        item = ZOfficeMedia::createFromPack(record);
        if (item && group)
            group->addChild(item, -1, false);
    }
    if (item && !manager->registerCreatedItem(item)) {
        if (ZMediaNode *parent = item->parentNode())
            parent->removeChild(item, false);
        delete item;
        item = nullptr;
    }
    return item;
}

void AddFile::redo()
{
    ZMediaManager *manager = ZMediaManager::instance();
    m_items.clear();
    QString lastFolder;
    manager->beginBatch();
    const int count = qMin(m_paths.size(), m_guids.size());
    for (int i = 0; i < count; ++i) {
        const QString &path = m_paths.at(i);
        const int mediaType = ZMediaManager::mediaTypeOfFile(path);
        if (mediaType == 0)
            continue;
        auto *group = groupTakingKind(m_group.get(), mediaType);
        if (!group)
            continue;
        if (ZMediaItemBase *existing = group->findItemByPath(path)) {
            m_items.append(existing);
            continue;
        }
        ZMediaItemBase *item = createItem(group, m_guids.at(i), mediaType, path, m_sizes.value(i, -1));
        if (!item)
            continue;
        if (m_index >= 0)
            group->moveChild(item, m_index);
        if (item->isVisible()) {
            m_items.append(item);
            lastFolder = QFileInfo(path).absolutePath();
        }
    }
    // Stored once: the folder of the last visible new item.
    if (!lastFolder.isEmpty())
        ZConfiger::instance()->setConfigValue(QStringLiteral("LastOpenDir"), lastFolder);
    manager->endBatch();
    if (!m_items.isEmpty())
        zmsg::post<ZMsg::RevealItems>(nullptr, m_items, false);
    setResult(QVariant::fromValue(m_items));
}

} // namespace Media
} // namespace CmdImpl
