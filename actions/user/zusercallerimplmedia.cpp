// The user-operation layer's media library operations.
#include "actions/user/zusercallerimpl.h"

#include <QDir>
#include <QFileInfo>
#include <any>

#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediadeletegroup.h"
#include "actions/media/cmdmediamovenodes.h"
#include "actions/media/cmdmediaremove.h"
#include "actions/media/cmdmediarename.h"
#include "actions/media/cmdmediarenamegroup.h"
#include "actions/media/cmdmediareplacemedia.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "kinds/bridge/zofficemedia.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "actions/user/zuseroperationqueue.h"

namespace zusercallerimplmedia {
// Folders only, no symbolic links, without "." and "..".
constexpr QDir::Filters SubFolderFilter = QDir::Filters(0x6009);

QList<ZMediaItemBase *> itemsOf(const QVariant &result)
{
    return result.value<QList<ZMediaItemBase *>>();
}
} // namespace zusercallerimplmedia

void ZUserCallerImpl::importIntoMediaGroup(const QString &path, const QString &groupGuid)
{
    ZCMD::postToMainThread([this, path, groupGuid] {
        auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(groupGuid));
        if (!group || path.isEmpty())
            return;
        const int groupType = group->groupType();
        QList<ZMediaItemBase *> items;
        ZMediaManager *manager = ZMediaManager::instance();
        manager->beginBatch();
        importPath(path, groupGuid, groupType, items);
        if (QFileInfo(path).isDir())
            manager->watchMediaDirectory(path);
        else
            manager->watchMediaFile(path);
        items.removeAll(nullptr);
        manager->endBatch();
        zmsg::post<ZMsg::RevealItems>(nullptr, items, false);
    });
}

void ZUserCallerImpl::importPath(const QString &path, const QString &groupGuid, int groupType,
                                 QList<ZMediaItemBase *> &items)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::Media::AddGroup(guid, info.fileName(), groupType, groupGuid, -1, false, true)));
        const QDir folder(path);
        const QDir::SortFlags order = QDir::Name | QDir::DirsFirst;
        for (const QFileInfo &sub : folder.entryInfoList(zusercallerimplmedia::SubFolderFilter, order)) {
            if (!zuseroperation::registered(guid))
                break;
            importPath(sub.absoluteFilePath(), guid, groupType, items);
        }
        QStringList files;
        QStringList guids;
        for (const QFileInfo &file : folder.entryInfoList(ZMediaManager::allExtensions(), QDir::Files, order)) {
            files << file.absoluteFilePath();
            guids << ZSafeObjectRegistry::createGuid();
        }
        items << zusercallerimplmedia::itemsOf(
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(guid, files, guids, -1))));
    } else if (info.exists()) {
        items << zusercallerimplmedia::itemsOf(ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::Media::AddFile(groupGuid, info.absoluteFilePath(), ZSafeObjectRegistry::createGuid()))));
    }
}

void ZUserCallerImpl::addMediaGroup(const QString &guid, const QString &name, int groupType,
                                    const QString &parentGuid, const int *index, bool unfold, bool visible)
{
    if (!parentGuid.isEmpty() && !zuseroperation::registered(parentGuid))
        return;
    zuseroperation::queueAsSent<CmdImpl::Media::AddGroup>(guid, name, groupType, parentGuid, index ? *index : -1,
                                                           unfold, visible);
}

void ZUserCallerImpl::deleteMediaGroup(const QString &groupGuid)
{
    if (zuseroperation::registered(groupGuid))
        zuseroperation::queueAsSent<CmdImpl::Media::DeleteGroup>(groupGuid);
}

void ZUserCallerImpl::renameMediaGroup(const QString &groupGuid, const QString &name)
{
    if (zuseroperation::registered(groupGuid))
        zuseroperation::queueAsSent<CmdImpl::Media::RenameGroup>(groupGuid, name);
}

void ZUserCallerImpl::removeMedia(const QString &itemGuid)
{
    if (zuseroperation::registered(itemGuid))
        zuseroperation::queueAsSent<CmdImpl::Media::Remove>(itemGuid);
}

void ZUserCallerImpl::renameMedia(const QString &itemGuid, const QString &name)
{
    if (zuseroperation::registered(itemGuid))
        zuseroperation::queueAsSent<CmdImpl::Media::Rename>(itemGuid, name);
}

void ZUserCallerImpl::moveMediaNodes(const QStringList &nodeGuids, const QString &targetGuid, int placement)
{
    zuseroperation::queueAsSent<CmdImpl::Media::MoveMediaNodes>(nodeGuids, targetGuid, placement);
}

void ZUserCallerImpl::reloadOfficeMedia(const QString &itemGuid)
{
    ZCMD::postToMainThread([itemGuid] {
        if (auto *office = dynamic_cast<ZOfficeMedia *>(ZSafeObjectRegistry::instance()->find(itemGuid)))
            office->reload();
    });
}

void ZUserCallerImpl::replaceMedia(const QString &itemGuid, const QString &path)
{
    zuseroperation::queue<CmdImpl::Media::ReplaceMedia>(itemGuid, path);
}
