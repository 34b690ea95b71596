// The file items', layers' and control items' operator flows, and their connection to the show's
// announcements.
#include "actions/user/zfileflows.h"
#include "actions/user/zactionsuserinit.h"

#include <QSharedPointer>

#include "actions/commands/cmdaddeffectex.h"
#include "actions/commands/cmdcontrolchangecontrol.h"
#include "actions/commands/cmdcontrolremove.h"
#include "actions/commands/cmdenableeffect.h"
#include "actions/commands/cmdlayerchange.h"
#include "actions/commands/cmdlineediteffect.h"
#include "actions/commands/cmdmodifyeffectex.h"
#include "kinds/bridge/cmdofficechangepage.h"
#include "actions/commands/cmdremoveeffect.h"
#include "model/show/istagedirectory.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "actions/commands/zpreplanopen.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/zshowflowevents.h"

namespace zfileflows {

template <class Command>
QVariant run(Command *command)
{
    return ZCMD::executeCommand(ZCMD::ZCommandPtr(command));
}

} // namespace zfileflows

void connectFileFlows()
{
    using namespace zfileflows;
    // The show's announcements reach the flows from start-up on.
    ZShowFlowEvents *events = ZShowFlowEvents::instance();
    QObject::connect(events, &ZShowFlowEvents::effectAddRequested, &ZFileFlows::addEffectFromPack);
    QObject::connect(events, &ZShowFlowEvents::effectRemoveRequested, &ZFileFlows::removeEffect);
    QObject::connect(events, &ZShowFlowEvents::effectEnableRequested, &ZFileFlows::enableEffect);
    QObject::connect(events, &ZShowFlowEvents::effectLineEditRequested, &ZFileFlows::setEffectLineEdit);
    QObject::connect(events, &ZShowFlowEvents::effectParamsRequested, &ZFileFlows::modifyEffectParams);
    QObject::connect(events, &ZShowFlowEvents::effectPackRequested, &ZFileFlows::modifyEffectPack);
    QObject::connect(events, &ZShowFlowEvents::layerChangeRequested, &ZFileFlows::changeLayer);
    QObject::connect(events, &ZShowFlowEvents::controlRemoveRequested, &ZFileFlows::removeControl);
    QObject::connect(events, &ZShowFlowEvents::controlChangeRequested, &ZFileFlows::changeControl);
    QObject::connect(events, &ZShowFlowEvents::officePageRequested, &ZFileFlows::changeOfficePage);
    // Opened once the play-state change that asked for it has ended: the switch may remove the
    // program, and with it the file whose state is changing
    QObject::connect(events, &ZShowFlowEvents::endActionPreplanRequested, events, &ZFileFlows::openEndActionPreplan,
                     Qt::QueuedConnection);
    QObject::connect(events, &ZShowFlowEvents::programCoresReplaceRequested, &ZFileFlows::replaceProgramCores);
    QObject::connect(events, &ZShowFlowEvents::fileCoresReplaceRequested, &ZFileFlows::replaceFileCores);
}

namespace ZFileFlows {

void addEffect(ZProgramFileItemBase *file, int type, const QList<QPair<QString, QVariant>> &values)
{
    const ZDataPack effect = ZProgramFileItemBase::effectPackOf(type, values);
    if (effect.isValid())
        addEffectFromPack(file, effect);
}

void addEffectFromPack(ZProgramFileItemBase *file, const ZDataPack &effect)
{
    if (!isEffectRegistered(effect.value(QStringLiteral("type"), 0).toInt()))
        return;
    zfileflows::run(new CmdImpl::ProgramFile::AddEffectEx(file->guid(), effect));
}

void removeEffect(ZProgramFileItemBase *file, int type)
{
    zfileflows::run(new CmdImpl::ProgramFile::RemoveEffect(file->guid(), type));
}

void enableEffect(ZProgramFileItemBase *file, int type, bool enable)
{
    zfileflows::run(new CmdImpl::ProgramFile::EnableEffect(file->guid(), type, enable));
}

void setEffectLineEdit(ZProgramFileItemBase *file, int type, bool lineEdit)
{
    zfileflows::run(new CmdImpl::ProgramFile::LineEditEffect(file->guid(), type, lineEdit));
}

void modifyEffectParams(ZProgramFileItemBase *file, int type, const RenderEffectParams &params)
{
    const QVariant value = type == ZRenderEffects::Mask ? QVariant(maskToString(file->coverMask())) : QVariant();
    zfileflows::run(new CmdImpl::ProgramFile::ModifyEffectEx(file->guid(), value,
                                                            ZRenderEffectObj::getDataPackByParamPackage(type, params),
                                                            CmdImpl::ProgramFile::ModifyEffectEx::OwnPack{}));
}

void modifyEffectPack(ZProgramFileItemBase *file, const QVariant &maskText, const ZDataPack &effect)
{
    zfileflows::run(new CmdImpl::ProgramFile::ModifyEffectEx(file->guid(), maskText, effect));
}

void changeLayer(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info)
{
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Layer::Change>::create(layer, info));
}

void removeControl(ZControlItem *control)
{
    zfileflows::run(new CmdImpl::Control::Remove(control));
}

void changeControl(ZControlItem *control)
{
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Control::ChangeControl>::create(control));
}

void changeOfficePage(ZMediaItemBase *media, int page)
{
    zfileflows::run(new CmdImpl::Media::OfficeChanagePage(media, page));
}

void openEndActionPreplan(bool followLibrary, const QString &preplanGuid, bool outputSide)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZPrePlanMediaItem *next = nullptr;
    if (followLibrary) {
        auto *current = dynamic_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->currentItem());
        if (!current)
            return;
        next = dynamic_cast<ZPrePlanMediaItem *>(rootPrePlanEntry(current));
        if (!next || !registry->isAlive(next))
            return;
    } else {
        next = dynamic_cast<ZPrePlanMediaItem *>(registry->find(preplanGuid));
        if (!next)
            return;
    }
    ZStageItem *stage = stageDirectory()->findStage(outputSide ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    openPrePlanAtOnce(next, stage, 2, true);
}

} // namespace ZFileFlows
