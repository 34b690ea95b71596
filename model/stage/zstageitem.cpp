#include "model/stage/zstageitem.h"

#include <QFile>
#include <QImageReader>
#include <vector>

#include "engine/core/izorvanerendertarget.h"
#include "engine/core/ivideoplayercom.h"
#include "base/core/zpointrect.h"
#include "base/core/zshowengine.h"

#include "base/core/zmessages.h"
#include "model/stage/zcanvasitem.h"
#include "base/core/zmsgengine.h"
#include "model/stage/zmonitormanager.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/stage/irecteditview.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

IRectEditView::~IRectEditView() = default;

ZStageItem::ZStageItem(const QString &guid, const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
    setGuid(guid);
    ZMsgEngine::instance()->subscribe(this, ZMsg::PlayCommand);
    // The engine holds no texture of the full stage size (it would stand in a clamped one of
    // about a gigabyte, redrawn every frame): the background canvas keeps its size and gets its
    // engine target only when something is to be drawn on it.
    m_background = new ZCanvasItem(ZSafeObjectRegistry::createGuid(), name + QStringLiteral("#BackgroundCanvas"),
                                   QSize(StageWidth, StageHeight), this, true);
    insertCanvas(m_background, -1);
    setCurrentCanvas(m_background);
}

ZStageItem::~ZStageItem()
{
    if (ZMsgEngine *messages = ZMsgEngine::instance())
        messages->unsubscribe(this, ZMsg::PlayCommand);
    unregister();
    const QList<ZCanvasItem *> canvases = m_canvases;
    m_canvases.clear();
    qDeleteAll(canvases);
}

void ZStageItem::insertCanvas(ZCanvasItem *canvas, int index)
{
    if (index > 0 && index < m_canvases.size())
        m_canvases.insert(index, canvas);
    else
        m_canvases.append(canvas);
    zmsg::post<ZMsg::CanvasAdded>(this, canvas, false);
}

ZCanvasItem *ZStageItem::addCanvas(const QString &guid, const QString &name, int index)
{
    auto *canvas = new ZCanvasItem(guid, name, QSize(StageWidth, StageHeight), this);
    insertCanvas(canvas, index);
    setCurrentCanvas(canvas);
    return canvas;
}

ZCanvasItem *ZStageItem::createCanvas(const QString &guid, const QString &name, ZProgramItem *program)
{
    auto *canvas = new ZCanvasItem(guid, name, this);
    // Outputs meeting the canvas show it by its program's switch state
    canvas->setProgram(program);
    insertCanvas(canvas, -1);
    // The program shown last is the stage's main program until another is made current
    setCurrentCanvas(canvas);
    return canvas;
}

void ZStageItem::removeCanvas(ZCanvasItem *canvas)
{
    if (!canvas || canvas == m_background || !m_canvases.contains(canvas))
        return;
    if (m_currentCanvas == canvas)
        m_currentCanvas = nullptr;
    m_canvases.removeOne(canvas);
    zmsg::post<ZMsg::CanvasRemoving>(this, canvas, false);
    delete canvas;
}

QList<ZCanvasItem *> ZStageItem::canvasList(bool withBackground) const
{
    QList<ZCanvasItem *> list = m_canvases;
    if (!withBackground && !list.isEmpty() && list.first() == m_background)
        list.removeFirst();
    return list;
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

ZProgramItem *ZStageItem::mainProgram() const
{
    return m_currentCanvas ? m_currentCanvas->program() : nullptr;
}

void ZStageItem::setCurrentCanvas(ZCanvasItem *canvas)
{
    if (canvas && !m_canvases.contains(canvas))
        return;
    m_currentCanvas = canvas;
    zmsg::post<ZMsg::StageProgramChanged>(nullptr, this, false);
}

void ZStageItem::setPlayState(int state)
{
    m_playState = state;
    zmsg::post<ZMsg::StagePlayState>(this, state, true);
}

void ZStageItem::playPrograms(qint64 time)
{
    for (ZProgramItem *program : programList())
        program->play(time);
}

void ZStageItem::pausePrograms(qint64 time)
{
    for (ZProgramItem *program : programList())
        program->pause(time);
}

void ZStageItem::stopPrograms(qint64 time)
{
    for (ZProgramItem *program : programList())
        program->stop(time);
}

void ZStageItem::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::PlayCommand)
        return QObject::customEvent(event);
    // The play command and the program's GUID
    const auto command = zmsg::read<ZMsg::PlayCommand>(event);
    if (!command)
        return;
    const std::pair<int, QString> &payload = *command;
    if (payload.first < 0 || payload.first > 2)
        return;
    auto *program = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(payload.second));
    if (!program || program->invokeType() != 0)
        return;
    ZCanvasItem *canvas = program->renderCanvas();
    if (!canvas || !m_canvases.contains(canvas))
        return;
    setPlayState(payload.first);
}

bool ZStageItem::capture(const QString &path, const PointRect &region, int width, int height) const
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine || width <= 0 || height <= 0)
        return false;
    std::vector<IZorvaneRenderObject *> objects;
    for (ZCanvasItem *canvas : canvasList(true)) {
        if (IZorvaneRenderTarget *target = canvas->renderTarget())
            objects.push_back(target);
    }
    if (objects.empty() || objects.size() > 32)
        return false;
    std::vector<PointRect> areas(objects.size(), region);
    QFile::remove(path);
    const std::u16string wide = path.toStdU16String();
    return engine->Capture(objects.data(), areas.data(), uint32_t(objects.size()), uint32_t(width), uint32_t(height),
                           wide.c_str())
           >= 0;
}

void ZStageItem::showEditFrame(bool show, bool frameOnly)
{
    ZRenderRectBase *frame = m_recordFrame;
    // A frame its owner removed meanwhile is forgotten
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    if (frame && manager && !manager->renderRectExisted(frame))
        m_recordFrame = frame = nullptr;
    if (!frame)
        return;
    frame->setFrameVisible(show, false);
    frame->setVisible(show, true);
    IRectEditView *view = nullptr;
    for (QWidget *widget = m_editWindow ? m_editWindow->widget() : nullptr; widget && !view; widget = widget->parentWidget())
        view = dynamic_cast<IRectEditView *>(widget);
    if (!view)
        return;
    view->clearSelection();
    view->setEditRect(nullptr);
    view->setRectLocked(frame, !frameOnly);
    // Only the frame can be edited while it is shown for itself alone
    const bool lockFiles = show && frameOnly;
    for (ZProgramItem *program : programList())
        for (ZProgramFileItemBase *file : program->getAllFiles(-1))
            if (ZRenderRectBase *rect = file->renderRect())
                view->setRectLocked(rect, lockFiles);
}

bool ZStageItem::captureContent(const QString &path, int mode, int width, int height) const
{
    PointRect region{};
    if (mode == 0) {
        QList<PointRect> shown;
        for (ZProgramItem *program : programList()) {
            for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
                ZRenderRectBase *rect = file->renderRect();
                if (rect && rect->isVisible())
                    shown << rect->info().dstRect;
            }
        }
        region = pointRectBoundingRect(shown);
    } else if (mode == 1) {
        region = ZMonitorManager::instance()->screensBoundingRect();
    }
    return capture(path, region, width, height);
}

int ZStageItem::fileIndex(ZProgramFileItemBase *file) const
{
    if (!file)
        return -1;
    int before = 0;
    for (ZProgramItem *program : programList()) {
        if (program == file->program())
            break;
        before += program->getAllFiles(-1).size();
    }
    return before + file->indexInProgram();
}

bool ZStageItem::snapshotToFile(const QString &path, int width, int height) const
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine || width <= 0 || height <= 0 || m_canvasSize.isEmpty())
        return false;
    std::vector<IZorvaneRenderObject *> objects;
    for (ZCanvasItem *canvas : canvasList(false)) {
        if (IZorvaneRenderTarget *target = canvas->renderTarget())
            objects.push_back(target);
    }
    if (objects.empty() || objects.size() > 32)
        return false;
    // Every canvas is drawn over the stage's layout area
    const PointRect area = pointRectFromRect(QRectF(QPointF(0, 0), QSizeF(m_canvasSize)));
    std::vector<PointRect> areas(objects.size(), area);
    QFile::remove(path);
    const std::u16string wide = path.toStdU16String();
    if (engine->Capture(objects.data(), areas.data(), uint32_t(objects.size()), uint32_t(width), uint32_t(height),
                        wide.c_str())
        < 0)
        return false;
    return QImageReader(path).canRead();
}
