#include "actions/commands/cmdaddmainkv.h"

#include <QLoggingCategory>
#include <any>

#include "base/core/zcommandpacks.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Preplan {

namespace {
Q_LOGGING_CATEGORY(addMainKvLog, "Zorvane")
} // namespace

AddMainKV::AddMainKV(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
    m_picture = ZCMD::pictureFromBytes(m_pictureBytes);
}

void AddMainKV::redo()
{
    qCDebug(addMainKvLog, "?redo@AddMainKV@Preplan@CmdImpl@@UEAAXXZ");
    ZProgramItem *program = ZProgramManager::instance()->currentProgram();
    if (!program || m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return;
    ZProjectManager::instance()->setProjectImage(m_guid, m_picture);
    ZPrePlanMediaItem *item = createMainKvPrePlan(m_guid, {program}, m_name, m_group.get(), m_pictureKind ? 2 : 1);
    if (!item || !ZMediaManager::instance()->registerCreatedItem(item))
        return;
    m_created = item;
    setResult(QVariant::fromValue<QObject *>(item));
    if (!item->inHiddenGroup())
        zmsg::post<ZMsg::CurrentItem>(nullptr, static_cast<ZMediaItemBase *>(item), false);
}

void AddMainKV::undo()
{
    qCDebug(addMainKvLog, "?undo@AddMainKV@Preplan@CmdImpl@@UEAAXXZ");
}

} // namespace Preplan
} // namespace CmdImpl
