#include "surfaces/timeline/widgets/ztimecanvaswidget.h"

#include <QHBoxLayout>
#include <QWheelEvent>

#include "base/common/widgets/zitemdelegate.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinecanvas.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"

Q_DECLARE_METATYPE(ZTimeProgramWidget *)

ZTimeCanvasWidget::ZTimeCanvasWidget(ZTimeLineCanvas *canvas, QWidget *parent)
    : QListWidget(parent), m_canvas(canvas)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAlternatingRowColors(true);
    setItemDelegate(ZItemDelegate::create());
    setSpacing(0);
    connect(canvas, &ZTimeLineCanvas::programAdded, this, &ZTimeCanvasWidget::addProgramPanel);
    connect(canvas, &ZTimeLineCanvas::programRemoved, this, &ZTimeCanvasWidget::removeProgramPanel);
    connect(canvas, &ZTimeLineCanvas::programsSwapped, this, &ZTimeCanvasWidget::swapProgramPanels);
    connect(canvas, &ZTimeLineCanvas::programActivated, this, [](ZTimeLineProgram *program, bool active) {
        if (ZTimeProgramWidget *panel = ZTimeProgramWidget::of(program))
            panel->setActive(active);
    });
    connect(canvas, &ZTimeLineCanvas::closeButtonShown, this, [](ZTimeLineProgram *program, bool shown) {
        if (ZTimeProgramWidget *panel = ZTimeProgramWidget::of(program))
            panel->setCloseButtonVisible(shown);
    });
}

ZTimeProgramWidget *ZTimeCanvasWidget::panelAt(int row) const
{
    QListWidgetItem *entry = item(row);
    return entry ? entry->data(100).value<ZTimeProgramWidget *>() : nullptr;
}

void ZTimeCanvasWidget::addProgramPanel(ZTimeLineProgram *program)
{
    auto *panel = new ZTimeProgramWidget(program);
    program->setPanelWidget(panel);
    auto *entry = new QListWidgetItem;
    panel->setListItem(entry);
    auto *shell = new QWidget;
    shell->setObjectName(QStringLiteral("programShell"));
    auto *layout = new QHBoxLayout(shell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    entry->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    entry->setData(100, QVariant::fromValue(panel));
    insertItem(0, entry);
    setItemWidget(entry, shell);
    entry->setSizeHint(QSize(100, 375));
    refreshProgramPanels();
}

void ZTimeCanvasWidget::removeProgramPanel(ZTimeLineProgram *program)
{
    ZTimeProgramWidget *panel = ZTimeProgramWidget::of(program);
    QListWidgetItem *entry = panel ? panel->listItem() : nullptr;
    if (!entry)
        return;
    // The panel goes with its mirror, not with the row
    panel->setParent(nullptr);
    panel->setListItem(nullptr);
    delete entry;
    refreshProgramPanels();
}

void ZTimeCanvasWidget::swapProgramPanels(ZTimeLineProgram *a, ZTimeLineProgram *b)
{
    ZTimeProgramWidget *panelA = ZTimeProgramWidget::of(a);
    ZTimeProgramWidget *panelB = ZTimeProgramWidget::of(b);
    if (!panelA || !panelB)
        return;
    QListWidgetItem *pa = panelA->listItem();
    QListWidgetItem *pb = panelB->listItem();
    if (!pa || !pb)
        return;
    pa->setData(100, QVariant::fromValue(panelB));
    pb->setData(100, QVariant::fromValue(panelA));
    panelA->setListItem(pb);
    panelB->setListItem(pa);
    const bool shownA = !isRowHidden(row(pa));
    const bool shownB = !isRowHidden(row(pb));
    QWidget *shellA = itemWidget(pa);
    QWidget *shellB = itemWidget(pb);
    const auto put = [](ZTimeProgramWidget *panel, QWidget *shell) {
        panel->setParent(shell);
        shell->layout()->addWidget(panel);
        panel->show();
    };
    if (shownA && shownB) {
        put(panelA, shellB);
        put(panelB, shellA);
    } else if (shownA) {
        setRowHidden(row(pb), false);
        setRowHidden(row(pa), true);
        put(panelA, shellB);
    } else if (shownB) {
        setRowHidden(row(pa), false);
        setRowHidden(row(pb), true);
        put(panelB, shellA);
    }
    refreshProgramPanels();
}

void ZTimeCanvasWidget::refreshProgramPanels()
{
    for (int i = 0; i < count(); ++i) {
        if (ZTimeProgramWidget *panel = panelAt(i))
            panel->updateRowState();
    }
}

void ZTimeCanvasWidget::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QListWidget::wheelEvent(event);
        return;
    }
    event->accept();
    ZTimeProgramWidget *panel = panelAt(row(itemAt(event->position().toPoint())));
    ZTimeLine *line = panel ? panel->timeLine() : nullptr;
    if (!line)
        return;
    const int delta = event->angleDelta().y();
    line->setPointTime(line->pointTime() - int(delta / 120.0 * 100));
}

void ZTimeCanvasWidget::resizeEvent(QResizeEvent *event)
{
    for (QWidget *panel : viewport()->findChildren<QWidget *>(QStringLiteral("ZTimeProgramWidget"))) {
        if (QWidget *shell = panel->parentWidget())
            shell->resize(event->size().width(), shell->height());
    }
    // A lone main panel follows the list's height
    for (int i = 0; i < count(); ++i) {
        if (ZTimeProgramWidget *panel = panelAt(i))
            panel->updateRowState();
    }
    QAbstractScrollArea::resizeEvent(event);
}

void ZTimeCanvasWidget::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    for (int i = 0; i < count(); ++i) {
        if (isRowHidden(i))
            if (ZTimeProgramWidget *panel = panelAt(i))
                panel->setOutWindowVisible(true);
    }
}

void ZTimeCanvasWidget::hideEvent(QHideEvent *event)
{
    QListWidget::hideEvent(event);
    for (int i = 0; i < count(); ++i) {
        if (isRowHidden(i))
            if (ZTimeProgramWidget *panel = panelAt(i))
                panel->setOutWindowVisible(false);
    }
}
