#include "actions/commands/cmdbatchreplacebegin.h"

#include "actions/commands/cmdreplaceswitch.h"
#include "actions/commands/cmdtoolentry.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/show/zprogramofficefileitem.h"
#include "model/rects/zrenderrectbase.h"

#include "model/media/zcoresinglecoremediaitembase.h"
#include "base/core/zcommandpacks.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
// A new Office item keeps the old item's start page while its document is long enough; a
// shorter one starts on page 1. Without a kept old item it opens on its own start page.
void applyOfficeStartPage(ZProgramFileItemBase *item, ZProgramFileItemBase *old, bool keepModes)
{
    auto *office = dynamic_cast<ZProgramOfficeFileItem *>(item);
    if (!office)
        return;
    if (!old || !keepModes) {
        office->refreshStartPage();
        return;
    }
    auto *document = dynamic_cast<ZOfficeMedia *>(office->mediaItem());
    if (document && document->pageCount() < old->fileInfo()->startPage) {
        office->storeStartPage(1, false);
        return;
    }
    auto *before = dynamic_cast<ZProgramOfficeFileItem *>(old);
    if (!before || !before->isStartPageSpecified())
        return;
    office->storeStartPage(before->startPage(), true);
    office->refreshStartPage();
}
} // namespace

BatchReplaceBegin::BatchReplaceBegin(const QList<st_FileReplaceMapStru> &records, ZMediaItemBase *media,
                                     bool builderFlag, bool keepCloneAndModes, bool keepClone, bool independent)
    : m_records(records), m_boundMedia(media), m_media(media), m_builderFlag(builderFlag),
      m_keepCloneAndModes(keepCloneAndModes), m_keepClone(keepClone), m_independent(independent),
      m_instanceGuid(ZSafeObjectRegistry::createGuid())
{
    writeFields(*this);
}

BatchReplaceBegin::BatchReplaceBegin(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void BatchReplaceBegin::writeRecords(ZDataPack &pack, int position, const QList<st_FileReplaceMapStru> &records)
{
    ZDataPack list = ZCMD::appendIndexedChild(pack, position);
    for (const st_FileReplaceMapStru &record : records) {
        ZDataPack element;
        ZDataPack packed;
        record.pack(packed);
        element.setValue(ZDataPack::indexedKey(0), element.childCount());
        element.appendChild(packed);
        list.appendChild(element);
    }
}

void BatchReplaceBegin::readRecords(const ZDataPack &pack, int position, QList<st_FileReplaceMapStru> &records)
{
    const ZDataPack list = ZCMD::indexedChild(pack, position);
    if (!list.isValid())
        return;
    for (const ZDataPack &element : list.children()) {
        const int index = element.indexedValue(0).toInt();
        if (index < 0 || index >= element.childCount())
            continue;
        st_FileReplaceMapStru record;
        record.unpack(element.child(index));
        records.append(record);
    }
}

QList<ZProgramFileItemBase *> BatchReplaceBegin::results() const
{
    QList<ZProgramFileItemBase *> list;
    for (const QPointer<ZProgramFileItemBase> &item : m_results) {
        if (item)
            list.append(item.data());
    }
    return list;
}

void BatchReplaceBegin::redo()
{
    m_results.clear();
    m_media = m_boundMedia.get();
    if (!m_media)
        return;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZMsgEngine *messages = ZMsgEngine::instance();
    QList<st_FileReplaceMapStru> kept;
    QList<ZProgramFileItemBase *> olds;
    for (const st_FileReplaceMapStru &record : m_records) {
        if (!registry->find(record.layerID))
            continue;
        kept.append(record);
        olds.append(dynamic_cast<ZProgramFileItemBase *>(registry->find(record.fileID)));
    }
    zmsg::post<ZMsg::FileReplaceBegin>(nullptr, olds, false);
    // A tool entrance places the item it makes, under the builder's GUID on every host
    m_media = mediaToPlace(m_media, m_instanceGuid);
    if (!m_media) {
        zmsg::post<ZMsg::FileReplaceEnd>(nullptr, QList<ZProgramFileItemBase *>(), false);
        return;
    }

    ZProgramManager *manager = ZProgramManager::instance();
    ZProgramFileItemBase *source = nullptr;
    QList<ZProgramFileItemBase *> made;
    for (int i = 0; i < kept.size() && m_media; ++i) {
        const st_FileReplaceMapStru &record = kept.at(i);
        ZProgramFileItemBase *old = olds.at(i);
        if (old && !registry->isAlive(old))
            old = nullptr;
        if (ZRenderRectBase *rect = old ? old->renderRect() : nullptr)
            rect->setSwitchFlag(2);
        auto *layer = dynamic_cast<ZProgramLayerItem *>(registry->find(record.layerID));
        if (!layer)
            continue;
        if (!source && !m_independent && !(old && old->isIndependentPlay())) {
            // A placement of the new media already in the program becomes the clone source.
            QList<ZCoreMediaUser *> users;
            m_media->allCoreUsers(users);
            for (ZCoreMediaUser *user : users) {
                auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
                if (!file || file->program() != layer->program())
                    continue;
                if (file->isIndependentPlay() && !dynamic_cast<ZCoreSingleCoreMediaItemBase *>(file->mediaItem()))
                    continue;
                source = file;
            }
        }
        ZProgramFileItemBase *item = nullptr;
        if (!old && !source) {
            item = manager->createFileItem(record.newID, m_media, nullptr, layer, record.prRectStr, 0, false, true, true);
            if (!item)
                continue;
            if (m_independent)
                item->setIndependentPlay(true);
            else
                source = item;
        } else if (source) {
            if (source->cloneID() == ZProgramFileItemBase::NullCloneId)
                source->setCloneID(ZSafeObjectRegistry::createGuid());
            ZDataPack bound = source->pack();
            bound.updateBoundValuesRecursive();
            ZDataPack pack = bound.clone();
            pack.setValue(QStringLiteral("guid"), record.newID);
            pack.setValue(QStringLiteral("position"), pointRectToString(record.prRectStr));
            item = source->createReplacement(pack, layer, old, m_keepCloneAndModes, m_keepClone);
            if (!item)
                continue;
        } else {
            item = manager->createFileItem(record.newID, m_media, nullptr, layer, record.prRectStr, 0, false, false,
                                           false);
            if (!item)
                continue;
            item->copySettingsFrom(old, m_keepCloneAndModes, m_keepClone, m_independent);
            // After the settings, which bring the old item's opacity: the fade shows the new item
            if (ZRenderRectBase *rect = item->renderRect(); rect && ReplaceSwitchSettings::read().fadesIn())
                rect->resetEffectAlpha(0.0f);
            if (ZProgramLayerItem *own = item->layer())
                own->insertFileItem(item, own->indexOf(old) + 1);
            zmsg::post<ZMsg::FileListChanged>(nullptr, item, false);
            source = item;
        }
        made.append(item);
        m_results.append(item);
        applyOfficeStartPage(item, old, m_keepCloneAndModes);
    }
    if (made.isEmpty())
        zmsg::post<ZMsg::FileReplaceEnd>(nullptr, made, false);
    if (!m_media)
        zmsg::post<ZMsg::FileReplaceEnd>(nullptr, QList<ZProgramFileItemBase *>(), false);
}

} // namespace ProgramFile
} // namespace CmdImpl
