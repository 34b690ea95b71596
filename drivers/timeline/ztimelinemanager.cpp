#include "drivers/timeline/ztimelinemanager.h"

#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "drivers/timeline/ztimelinecanvas.h"

ZTimeLineManager::ZTimeLineManager(QObject *parent) : QObject(parent)
{
    ZMsgEngine::instance()->subscribe(this, ZMsg::StageCreated);
    ZMsgEngine::instance()->subscribe(this, ZMsg::StagesOpened);
}

ZTimeLineManager::~ZTimeLineManager()
{
    ZMsgEngine::instance()->removeReceiver(this);
    qDeleteAll(m_canvases);
}

void ZTimeLineManager::addCanvasDone(ZStageItem *stage)
{
    if (!stage)
        return;
    auto *canvas = new ZTimeLineCanvas(stage);
    if (ZTimeLineCanvas *former = m_canvases.take(stage->name())) {
        if (m_current == former)
            m_current = nullptr;
        delete former;
    }
    m_canvases.insert(stage->name(), canvas);
    emit canvasAdded(canvas);
}

void ZTimeLineManager::setCurrentCanvas(ZTimeLineCanvas *canvas)
{
    if (!canvas)
        return;
    if (m_current && m_current != canvas)
        emit canvasShown(m_current, false);
    m_current = canvas;
    emit canvasShown(canvas, true);
}

void ZTimeLineManager::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::StageCreated:
        addCanvasDone(zmsg::read<ZMsg::StageCreated>(event));
        break;
    case ZMsg::StagesOpened: {
        ZStageItem *stage = ZStageManager::instance()->currentStage();
        if (ZTimeLineCanvas *canvas = stage ? m_canvases.value(stage->name()) : nullptr)
            setCurrentCanvas(canvas);
        break;
    }
    default:
        break;
    }
}
