#include "surfaces/timeline/widgets/ztimelinewidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMap>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "model/show/zcontrolitem.h"
#include "base/common/zobjectseeker.h"
#include "model/show/zprogramfileitembase.h"
#include "model/stage/zstageitem.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinelayer.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "surfaces/timeline/widgets/ztimecanvaswidget.h"
#include "drivers/timeline/ztimelinecanvas.h"
#include "drivers/timeline/ztimelinemanager.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"

namespace {
ZTimeLineWidget *g_window = nullptr;
} // namespace

ZTimeLineWidget::ZTimeLineWidget(QWidget *parent) : QWidget(parent)
{
    g_window = this;
    setObjectName(QStringLiteral("ZTimeLineWidget"));
    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget(this);
    outer->addWidget(inner);
    m_canvasLayout = new QVBoxLayout(inner);
    m_canvasLayout->setSpacing(0);
    m_canvasLayout->setContentsMargins(0, 0, 0, 0);
    m_manager = new ZTimeLineManager(this);
    connect(m_manager, &ZTimeLineManager::canvasAdded, this, &ZTimeLineWidget::addCanvas);
    connect(m_manager, &ZTimeLineManager::canvasShown, this, [](ZTimeLineCanvas *canvas, bool shown) {
        if (QWidget *widget = canvas->widget())
            widget->setVisible(shown);
    });
    // The main window makes the application's tool tip window: one made here, before it, would
    // take the place of the main window's own
    qApp->installEventFilter(this);
}

ZTimeLineWidget::~ZTimeLineWidget()
{
    if (g_window == this)
        g_window = nullptr;
    // The window may outlive the application object (it goes with the main window)
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    delete m_manager;
    m_manager = nullptr;
}

ZTimeLineWidget *ZTimeLineWidget::window()
{
    return g_window;
}

void ZTimeLineWidget::addCanvas(ZTimeLineCanvas *canvas)
{
    if (!canvas || canvas->widget())
        return;
    auto *widget = new ZTimeCanvasWidget(canvas);
    canvas->setWidget(widget);
    widget->hide();
    m_canvasLayout->addWidget(widget);
}

void ZTimeLineWidget::removeCanvas(ZTimeLineCanvas *canvas)
{
    if (canvas && canvas->widget())
        m_canvasLayout->removeWidget(canvas->widget());
}

void ZTimeLineWidget::registerShortcuts()
{
    if (m_shortcutsRegistered)
        return;
    m_shortcutsRegistered = true;
    // Alt+P stays the office play key and Shift+Left/Right the canvas's nudges; Ctrl+J is kept
    for (const char *key : {"Shift+I", "Alt+S", "Alt+R", "Alt+N", "Alt+C", "Alt+H", "Alt+O", "Alt+Z", "Ctrl+J",
                            "Shift+Ctrl+P", "Shift+P"})
        registerShortcut(QLatin1String(key));
}

bool ZTimeLineWidget::registerShortcut(const QString &key)
{
    return registerShortcut(key, QKeySequence(key));
}

bool ZTimeLineWidget::registerShortcut(const QString &key, const QKeySequence &sequence)
{
    ZShortCutManager *shortcuts = ZShortCutManager::instance();
    return shortcuts && shortcuts->registerShortCut(key, sequence, this, [this, key] { executeShortcut(key); });
}

void ZTimeLineWidget::executeShortcut(const QString &key)
{
    ZProgramManager *manager = ZProgramManager::instance();
    // The keys of the effect menu act on the selected file
    static const QMap<QString, int> effectKeys{{QStringLiteral("Alt+S"), 1}, {QStringLiteral("Alt+R"), 2},
                                               {QStringLiteral("Alt+N"), 3}, {QStringLiteral("Alt+C"), 4},
                                               {QStringLiteral("Alt+H"), 5}, {QStringLiteral("Alt+O"), 6}};
    if (effectKeys.contains(key) || key == QLatin1String("Alt+Z")) {
        ZProgramFileItemBase *file = manager->curSelectFile();
        if (ZTimeEffect *effects = file ? file->timeEffect() : nullptr) {
            if (key == QLatin1String("Alt+Z"))
                effects->slot_fade();
            else
                effects->toggleEffect(effectKeys.value(key));
        }
        return;
    }
    ZProgramItem *program = manager->currentProgram();
    if (!program)
        return;
    // The layer-row keys act on the current program's panel and current layer
    ZStageItem *stage = program->renderStage();
    ZTimeLineCanvas *canvas = stage && m_manager ? m_manager->canvasOf(stage->name()) : nullptr;
    ZTimeLineProgram *mirror = canvas ? canvas->programOf(program) : nullptr;
    if (mirror && key == QLatin1String("Shift+I")) {
        if (ZTimeProgramWidget *panel = ZTimeProgramWidget::of(mirror))
            panel->on_insertLayer_clicked();
        return;
    }
    if (mirror && (key == QLatin1String("Shift+P") || key == QLatin1String("Shift+Ctrl+P"))) {
        ZTimeLineLayer *layer = mirror->layerOf(program->getCurrentLayer());
        ZTimeLine *line = program->timeLine();
        if (layer)
            layer->insertControl(key == QLatin1String("Shift+P") ? ControlPlay : ControlPause, line ? line->pointTime() : 0);
        return;
    }
    program->executeShortcut(key);
}

void ZTimeLineWidget::makePanelProgramCurrent(ZTimeProgramWidget *panel)
{
    if (panel && panel->program() && panel->program()->program())
        ZProgramManager::instance()->setCurrentProgram(panel->program()->program());
}

bool ZTimeLineWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        if (QObject *panel = ObjectSeeker(watched).allAncestors(false).inherits("ZTimeProgramWidget").findOne())
            makePanelProgramCurrent(static_cast<ZTimeProgramWidget *>(panel));
    }
    return QWidget::eventFilter(watched, event);
}

void ZTimeLineWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    registerShortcuts();
}
