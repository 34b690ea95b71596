#include "zstageitem.h"

#include "zcanvasitem.h"
#include "zmsgengine.h"

ZStageItem::ZStageItem(const QString &guid, const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
    setGuid(guid);
}

ZStageItem::~ZStageItem()
{
    unregister();
    qDeleteAll(m_canvases);
}

ZCanvasItem *ZStageItem::createCanvas(const QString &guid, const QString &name)
{
    auto *canvas = new ZCanvasItem(guid, name, this);
    m_canvases.append(canvas);
    return canvas;
}

void ZStageItem::removeCanvas(ZCanvasItem *canvas)
{
    if (!m_canvases.removeOne(canvas))
        return;
    if (m_renderCanvas == canvas)
        m_renderCanvas = nullptr;
    if (m_currentCanvas == canvas)
        setCurrentCanvas(nullptr);
    delete canvas;
}

QList<ZProgramItem *> ZStageItem::programList() const
{
    QList<ZProgramItem *> programs;
    for (ZCanvasItem *canvas : m_canvases) {
        if (canvas->program())
            programs.append(canvas->program());
    }
    return programs;
}

ZProgramItem *ZStageItem::firstProgram() const
{
    const QList<ZProgramItem *> programs = programList();
    return programs.isEmpty() ? nullptr : programs.first();
}

void ZStageItem::setRenderCanvas(ZCanvasItem *canvas)
{
    if (!canvas || m_canvases.contains(canvas))
        m_renderCanvas = canvas;
}

ZProgramItem *ZStageItem::mainProgram() const
{
    return m_renderCanvas ? m_renderCanvas->program() : nullptr;
}

void ZStageItem::setCurrentCanvas(ZCanvasItem *canvas)
{
    if (canvas && !m_canvases.contains(canvas))
        return;
    m_currentCanvas = canvas;
    ZMsgEngine::instance()->postMessage(2113, static_cast<QObject *>(this), false);
}
