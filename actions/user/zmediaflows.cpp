// The media library's operator flows, and their tie to the manager's requests; tied to every
// manager as it is made.
#include "actions/user/zmediaflows.h"
#include "actions/user/zactionsuserinit.h"

#include "kinds/items/soframes/cmdaddsoframes.h"
#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediarename.h"
#include "actions/media/cmdmediasetalwaysopen.h"
#include "actions/media/cmdoptimizeoneimage.h"
#include "actions/commands/cmdpreplanaddpreplangroup.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogrammanager.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"

namespace zmediaflows {
// Runs the command; without a record when not recorded.
QVariant run(const ZCMD::ZCommandPtr &command, bool recorded)
{
    if (command && !recorded)
        command->setFlags(0);
    return ZCMD::executeCommand(command);
}

// The result into its place when one was given.
void answer(QVariant *place, const QVariant &result)
{
    if (place)
        *place = result;
}

} // namespace zmediaflows

void installMediaFlows()
{
    using namespace zmediaflows;
    ZMediaManager::setMadeHook(&ZMediaFlows::connectManager);
}

namespace ZMediaFlows {

QVariant addFiles(const QString &groupGuid, const QStringList &paths, const QStringList &guids, bool recorded)
{
    return zmediaflows::run(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(groupGuid, paths, guids, -1)), recorded);
}

QVariant addGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid, int position,
                  bool unfold, bool visible, bool recorded)
{
    return zmediaflows::run(ZCMD::ZCommandPtr(new CmdImpl::Media::AddGroup(guid, name, groupType, parentGuid,
                                                                           position, unfold, visible)),
                            recorded);
}

QVariant addPrePlanGroup(const QString &guid, const QString &name, ZMediaGroup *parent)
{
    return zmediaflows::run(ZCMD::ZCommandPtr(new CmdImpl::Preplan::AddPrePlanGroup(guid, name, parent)), false);
}

void setAlwaysOpen(const QString &guid, bool on)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetAlwaysOpen(guid, on)));
}

void rename(const QString &guid, const QString &name)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::Rename(guid, name)));
}

void optimiseImage(const QString &guid, int optimise, int width, int height, int ask)
{
    ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::Media::OptimizeOneImage(guid, optimise, width, height, char(ask))));
}

void addReplacement(const QString &newGuid, const QString &newPath, ZMediaItemBase *oldItem, ZMediaGroup *group)
{
    if (!oldItem || !group)
        return;
    if (auto *frames = qobject_cast<ZSOFramesMediaItem *>(oldItem)) {
        ZCMD::executeCommand(
            ZCMD::ZCommandPtr(new CmdImpl::Media::AddSOFrames(newGuid, newPath, frames->fps(), group)));
        return;
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(
        new CmdImpl::Media::AddFile(group->guid(), {newPath}, {newGuid}, group->indexOfChild(oldItem))));
}

void replaceInUsers(ZMediaItemBase *oldItem, ZMediaItemBase *newItem, const QMap<QString, QString> &fileGuids)
{
    for (ZCoreMediaUser *watcher : oldItem->watchers()) {
        if (auto *playlist = dynamic_cast<ZPlayListMediaItem *>(watcher))
            playlist->replaceMember(oldItem, newItem);
        else if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(watcher))
            preplan->replaceMedia(oldItem, newItem);
    }
    ZConfiger *config = ZConfiger::instance();
    const int switchLength = config->getConfigInt(QStringLiteral("SwitchEffLen"));
    config->setTransientValue(QStringLiteral("SwitchEffLen"), 0);
    if (ZProgramManager *programs = ZProgramManager::instance())
        programs->replaceMedia(oldItem, newItem, fileGuids, false);
    config->setTransientValue(QStringLiteral("SwitchEffLen"), switchLength);
}

void connectManager(ZMediaManager *manager)
{
    const auto direct = Qt::DirectConnection;
    QObject::connect(manager, &ZMediaManager::addFilesRequested, manager,
                     [](const QString &groupGuid, const QStringList &paths, const QStringList &guids, bool recorded,
                        QVariant *result) { zmediaflows::answer(result, addFiles(groupGuid, paths, guids, recorded)); },
                     direct);
    QObject::connect(manager, &ZMediaManager::addGroupRequested, manager,
                     [](const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                        int position, bool unfold, bool visible, bool recorded, QVariant *result) {
                         zmediaflows::answer(result, addGroup(guid, name, groupType, parentGuid, position, unfold,
                                                              visible, recorded));
                     },
                     direct);
    QObject::connect(manager, &ZMediaManager::addPrePlanGroupRequested, manager,
                     [](const QString &guid, const QString &name, ZMediaGroup *parent, QVariant *result) {
                         zmediaflows::answer(result, addPrePlanGroup(guid, name, parent));
                     },
                     direct);
    QObject::connect(manager, &ZMediaManager::alwaysOpenRequested, manager, &setAlwaysOpen, direct);
    QObject::connect(manager, &ZMediaManager::renameRequested, manager, &rename, direct);
    QObject::connect(manager, &ZMediaManager::optimiseImageRequested, manager, &optimiseImage, direct);
    QObject::connect(manager, &ZMediaManager::replacementRequested, manager, &addReplacement, direct);
    QObject::connect(manager, &ZMediaManager::replaceInUsersRequested, manager, &replaceInUsers, direct);
}

} // namespace ZMediaFlows
