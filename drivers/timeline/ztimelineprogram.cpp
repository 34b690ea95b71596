#include "drivers/timeline/ztimelineprogram.h"

#include <QPointer>

#include "actions/commands/cmdlayeradd.h"
#include "actions/commands/cmdlayerremove.h"
#include "actions/commands/cmdprogramfilecopy.h"
#include "actions/commands/cmdremoveprogram.h"
#include "actions/commands/cmdswapprogram.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "actions/user/zpreplanflows.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/timeline/ztimelinecanvas.h"
#include "drivers/timeline/ztimelinecontrol.h"
#include "drivers/timeline/ztimelinefile.h"
#include "drivers/timeline/ztimelinelayer.h"
#include "base/core/zoperatorquestion.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zfileflows.h"

ZTimeLineProgram::ZTimeLineProgram(ZTimeLineCanvas *canvas, ZProgramItem *program, QObject *parent)
    : QObject(parent), m_canvas(canvas), m_program(program)
{
    for (int id : {ZMsg::LayerAdded, ZMsg::LayerRemoving, ZMsg::SelectFile, ZMsg::CurrentLayerChanged,
                   ZMsg::PlayCommand, ZMsg::ProgramRenamed, ZMsg::CurrentControl,
                   ZMsg::ProgramDurationChanged})
        ZMsgEngine::instance()->subscribe(this, id);
}

ZTimeLineProgram::~ZTimeLineProgram()
{
    ZMsgEngine::instance()->removeReceiver(this);
    const auto layers = m_layers;
    m_layers.clear();
    qDeleteAll(layers);
    delete m_panel.data();
}

void ZTimeLineProgram::addLayer(int index)
{
    if (m_program)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Layer::Add(m_program, index)));
}

bool ZTimeLineProgram::removeLayer(ZTimeLineLayer *layer)
{
    if (!m_program || !layer || !layer->layer())
        return false;
    if (m_program->getLayers().size() == 1) {
        askOperator({ZOperatorQuestion::Information, tr("删除失败"), tr("节目必须有一个图层, 无法删除！")});
        return false;
    }
    // The layer can go while the question is open (a peer's command)
    QPointer<ZProgramLayerItem> target = layer->layer();
    if (!target->isEmpty() || !target->controls().isEmpty()) {
        if (askOperator({ZOperatorQuestion::Question, tr("提示"), tr("图层非空，是否强制删除"),
                         ZOperatorQuestion::Yes | ZOperatorQuestion::No, ZOperatorQuestion::Yes})
                != ZOperatorQuestion::Yes
            || !target)
            return false;
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Layer::Remove(target)));
    return true;
}

void ZTimeLineProgram::pasteItem(int layerIndex, const ZDataPack &pack, int *layerBudget)
{
    if (!m_program || layerIndex < 0)
        return;
    int ownBudget = MaxPastedLayers;
    int &budget = layerBudget ? *layerBudget : ownBudget;
    while (!m_program->getLayer(layerIndex) && budget > 0) {
        const int before = m_program->getLayers().size();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Layer::Add(m_program, -1)));
        if (m_program->getLayers().size() == before)
            return; // no layer could be added
        --budget;
    }
    if (ZProgramLayerItem *layer = m_program->getLayer(layerIndex))
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Copy(layer, pack)));
}

bool ZTimeLineProgram::removeProgram()
{
    if (m_program)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::RemoveProgram(m_program)));
    return true;
}

bool ZTimeLineProgram::removeOtherPrograms()
{
    m_canvas->removeOtherPrograms(this);
    return true;
}

void ZTimeLineProgram::swapProgram(ZTimeLineProgram *other)
{
    if (m_program && other && other->program())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::SwapProgram(m_program, other->program())));
}

void ZTimeLineProgram::playProgram(bool play)
{
    if (!m_program)
        return;
    if (play)
        ZUserCallerImpl::instance()->playProgram(m_program->guid());
    else
        ZUserCallerImpl::instance()->pauseProgram(m_program->guid());
}

void ZTimeLineProgram::stopProgram()
{
    if (m_program)
        ZUserCallerImpl::instance()->stopProgram(m_program->guid());
}

void ZTimeLineProgram::saveProgram()
{
    ZPrePlanMediaItem *preplan = m_program ? m_program->fromPreplan() : nullptr;
    if (!preplan)
        return;
    if (ZPrePlanMediaItem *first = preplan->cloneSource(true))
        preplan = first;
    if (preplan->isItemVisible() && ZPrePlanFlows::saveProgram(preplan, m_program, preplan->currentProgramIndex()))
        return;
    askOperator({ZOperatorQuestion::Critical, tr("保存节目"), tr("当前无关联的节目，无法保存"), ZOperatorQuestion::Close,
                 ZOperatorQuestion::NoButton, false});
}

void ZTimeLineProgram::saveProgramAs()
{
    if (m_program)
        zmsg::post<ZMsg::SaveProgram>(nullptr, m_program->guid(), false);
}

void ZTimeLineProgram::clearSelectedItems()
{
    ZProgramManager *manager = ZProgramManager::instance();
    manager->setCurSelectFile(nullptr);
    manager->setCurrentControl(nullptr);
}

void ZTimeLineProgram::selectFile(ZTimeLineFile *file)
{
    ZProgramManager::instance()->setCurSelectFile(file ? file->file() : nullptr);
}

void ZTimeLineProgram::selectControl(ZTimeLineControl *control)
{
    ZProgramManager::instance()->setCurrentControl(control ? control->control() : nullptr);
}

void ZTimeLineProgram::setCurrentLayer(ZTimeLineLayer *layer)
{
    if (m_program)
        m_program->setCurrentLayer(layer ? layer->layer() : nullptr);
}

int ZTimeLineProgram::duration() const
{
    return m_program ? int(m_program->duration()) : 0;
}

QString ZTimeLineProgram::name() const
{
    return m_program ? m_program->getName() : QString();
}

qint64 ZTimeLineProgram::insertOffset() const
{
    return m_program ? m_program->getInsertOffset() : 0;
}

bool ZTimeLineProgram::hasLayerName(const QString &name) const
{
    return m_program && m_program->hasLayerName(name);
}

void ZTimeLineProgram::intputDuration()
{
    if (m_program)
        ZFileFlows::inputDuration(m_program);
}

bool ZTimeLineProgram::isMain() const
{
    return m_program && m_program->isMain();
}

bool ZTimeLineProgram::isProgramPlaying() const
{
    return m_program && m_program->isProgramPlaying();
}

ZTimeLine *ZTimeLineProgram::timeLine() const
{
    return m_program ? m_program->timeLine() : nullptr;
}

void ZTimeLineProgram::addLayerDone(ZProgramLayerItem *layer)
{
    if (!layer || m_layers.contains(layer))
        return;
    auto *mirror = new ZTimeLineLayer(this, layer);
    m_layers.insert(layer, mirror);
    emit layerAdded(mirror, layer->layerIndex(), layer->info().height);
}

void ZTimeLineProgram::removeLayerDone(ZProgramLayerItem *layer)
{
    ZTimeLineLayer *mirror = m_layers.take(layer);
    if (!mirror)
        return;
    emit layerRemoved(mirror);
    mirror->deleteLater();
}

void ZTimeLineProgram::selectLayerDone(ZProgramLayerItem *layer)
{
    if (ZTimeLineLayer *mirror = m_layers.value(layer))
        emit layerSelected(mirror);
}

void ZTimeLineProgram::customEvent(QEvent *event)
{
    const int id = int(event->type());
    switch (id) {
    case ZMsg::LayerAdded:
    case ZMsg::LayerRemoving:
    case ZMsg::CurrentLayerChanged: {
        ZProgramLayerItem *layer = id == ZMsg::LayerAdded      ? zmsg::read<ZMsg::LayerAdded>(event)
                                   : id == ZMsg::LayerRemoving ? zmsg::read<ZMsg::LayerRemoving>(event)
                                                               : zmsg::read<ZMsg::CurrentLayerChanged>(event);
        if (!layer || layer->program() != m_program)
            return;
        if (id == ZMsg::LayerAdded)
            addLayerDone(layer);
        else if (id == ZMsg::LayerRemoving)
            removeLayerDone(layer);
        else
            selectLayerDone(layer);
        break;
    }
    case ZMsg::PlayCommand: {
        const auto state = zmsg::read<ZMsg::PlayCommand>(event).value_or(std::pair<int, QString>(-1, QString()));
        if (ZSafeObjectRegistry::instance()->find(state.second) != static_cast<ZSafeObject *>(m_program.data())
            || !m_program || state.first == 4 || state.first == 5)
            return;
        emit playingChanged(state.first == 0);
        break;
    }
    case ZMsg::SelectFile: {
        ZProgramFileItemBase *file = zmsg::read<ZMsg::SelectFile>(event);
        if (!file) {
            emit currentItemChanged(nullptr, nullptr);
            return;
        }
        if (file->program() != m_program)
            return;
        ZTimeLineLayer *layer = m_layers.value(file->layer());
        if (ZTimeLineFile *mirror = layer ? layer->fileOf(file) : nullptr)
            emit currentItemChanged(mirror, nullptr);
        break;
    }
    case ZMsg::CurrentControl: {
        ZControlItem *control = zmsg::read<ZMsg::CurrentControl>(event);
        if (!control) {
            emit currentItemChanged(nullptr, nullptr);
            return;
        }
        ZTimeLineLayer *layer = m_layers.value(control->layer());
        if (ZTimeLineControl *mirror = layer ? layer->controlOf(control) : nullptr)
            emit currentItemChanged(nullptr, mirror);
        break;
    }
    case ZMsg::ProgramDurationChanged:
        if (zmsg::read<ZMsg::ProgramDurationChanged>(event) == m_program)
            emit durationChanged();
        break;
    case ZMsg::ProgramRenamed:
        if (zmsg::read<ZMsg::ProgramRenamed>(event) == m_program)
            emit nameChanged();
        break;
    default:
        break;
    }
}
