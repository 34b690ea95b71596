#include "surfaces/timeline/widgets/ztimelayeritem.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "platform/zconfig/zconfiger.h"
#include "base/common/widgets/zlabeleditor.h"
#include "base/common/widgets/zmaskwidget.h"
#include "base/common/widgets/zmenu.h"
#include "model/show/zprogramlayeritem.h"
#include "surfaces/timeline/widgets/ztimecontrolitem.h"
#include "surfaces/timeline/widgets/ztimedropfileitem.h"
#include "surfaces/timeline/effects/ztimeeffectview.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "surfaces/timeline/widgets/ztimelinebuttons.h"
#include "drivers/timeline/ztimelinecontrol.h"
#include "drivers/timeline/ztimelinefile.h"
#include "drivers/timeline/ztimelinelayer.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {
const char *const LayerMime = "__dragLayerMimeType__";
} // namespace

ZTimeLayerItem::ZTimeLayerItem(ZTimeLineLayer *layer, QWidget *parent) : ZRenderWidget(parent), m_layer(layer)
{
    static const int registered = qRegisterMetaType<ZTimeLayerItem *>("ZTimeLayerItem*");
    Q_UNUSED(registered)
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(32);
    setMaximumHeight(100);
    buildForm();
    m_name->installEventFilter(this);
    timeWidget->installEventFilter(this);
    timeWidget->setMouseTracking(true);
    timeWidget->setAcceptDrops(true);
    m_panel = ZTimeProgramWidget::of(layer->program());
    m_panelAlive = m_panel;
    m_timeLine = m_panel->timeLine();
    initStateMachine();
    m_visible->setChecked(!layer->isVisible());
    m_volumn->setChecked(layer->isMute());
    connect(m_visible, &QAbstractButton::toggled, this, [this](bool checked) {
        if (m_layer->layer() && m_layer->layer()->isVisible() == checked)
            m_layer->layer()->setVisible(!checked);
    });
    connect(m_volumn, &QAbstractButton::toggled, this, [this](bool checked) {
        if (m_layer->layer() && m_layer->layer()->isMuted() != checked)
            m_layer->layer()->setMute(checked);
    });
    headerWidget->installEventFilter(this);
    setAcceptDrops(true);
    connectMirror();
}

ZTimeLayerItem *ZTimeLayerItem::of(const ZTimeLineLayer *layer)
{
    return layer ? qobject_cast<ZTimeLayerItem *>(layer->rowWidget()) : nullptr;
}

void ZTimeLayerItem::connectMirror()
{
    connect(m_layer, &ZTimeLineLayer::fileAdded, this, &ZTimeLayerItem::makeFileCell);
    connect(m_layer, &ZTimeLineLayer::fileRemoved, this, [this](ZTimeLineFile *file) {
        deleteCell(file->cell());
        if (m_panelAlive)
            m_panel->removeEffectView(file->effectView());
    });
    connect(m_layer, &ZTimeLineLayer::fileMovedIn, this, [this](ZTimeLineFile *file) {
        if (file->cell())
            file->cell()->setLayerItem(this);
    });
    connect(m_layer, &ZTimeLineLayer::controlAdded, this, [this](ZTimeLineControl *control) {
        auto *cell = new ZTimeControlItem(control, this);
        control->setCell(cell);
        addControlCell(cell);
    });
    connect(m_layer, &ZTimeLineLayer::controlRemoved, this,
            [this](ZTimeLineControl *control) { deleteCell(control->cell()); });
    connect(m_layer, &ZTimeLineLayer::controlChanged, this, [this] { update(); });
    connect(m_layer, &ZTimeLineLayer::controlMovedIn, this, [this](ZTimeLineControl *control) {
        if (control->cell())
            control->cell()->setLayerItem(this);
    });
    connect(m_layer, &ZTimeLineLayer::settingsChanged, this, &ZTimeLayerItem::refresh);
    connect(m_layer, &ZTimeLineLayer::placeChanged, this, &ZTimeLayerItem::moveToRow);
    connect(m_layer, &ZTimeLineLayer::pointerRepaintRequested, this, [this] {
        if (m_panelAlive)
            m_panel->repaintPointer();
    });
    connect(m_layer, &ZTimeLineLayer::placedAt, this, [this](int time) {
        if (ZTimeLine *line = m_layer->program()->timeLine())
            line->followTime(time);
    });
}

void ZTimeLayerItem::makeFileCell(ZTimeLineFile *file, bool current)
{
    auto *cell = new ZTimeFileItem(file, this);
    file->setCell(cell);
    const QPointer<ZTimeProgramWidget> panel = m_panel;
    ZTimeEffectView::PanelHooks hooks;
    hooks.timeLine = [panel]() -> ZTimeLine * { return panel ? panel->timeLine() : nullptr; };
    hooks.expand = [panel] {
        if (panel)
            panel->on_expand_clicked();
    };
    auto *view = new ZTimeEffectView(hooks, file);
    view->hide();
    file->setEffectView(view);
    addFileCell(cell);
    m_panel->addEffectView(view);
    if (current)
        m_panel->setCurrentCell(cell);
}

ZTimeLayerItem::~ZTimeLayerItem()
{
    delete m_dropPreview;
    m_dropPreview = nullptr;
    // A list item still showing the row stops naming it
    if (m_listItem)
        m_listItem->setData(100, QVariant());
    // The cells go with the row: the panel lets them go first
    if (m_panelAlive) {
        for (ZTimeCellItem *cell : m_files)
            m_panel->forgetCell(cell);
        for (ZTimeCellItem *cell : m_controls)
            m_panel->forgetCell(cell);
    }
}

void ZTimeLayerItem::buildForm()
{
    QWidget *header = headerWidget;
    if (header->objectName().isEmpty())
        header->setObjectName(QStringLiteral("ZTimeLayerItem"));
    header->setWindowTitle(tr("ZTimeLayerItem"));
    auto *row = new QHBoxLayout(header);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setSpacing(14);
    row->setContentsMargins(20, 0, 14, 0);
    m_nameBox = new QWidget(header);
    m_nameBox->setObjectName(QStringLiteral("aaa"));
    auto *inner = new QHBoxLayout(m_nameBox);
    inner->setObjectName(QStringLiteral("horizontalLayout"));
    inner->setSpacing(8);
    inner->setContentsMargins(0, 0, 0, 0);
    m_icon = new ZUILIB::ZToolButton(m_nameBox);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(16, 16);
    m_icon->setCheckable(true);
    m_icon->setEnabled(false);
    static const QImage layerIcon = ztimelinebuttons::strip(QStringLiteral("icon_tuceng.png"), QStringLiteral("▤"));
    static const QImage currentIcon =
        ztimelinebuttons::strip(QStringLiteral("icon_seltuceng.png"), QStringLiteral("▤"), QColor(0x26, 0x87, 0xFE));
    ZUILIB::setButtonPainter(m_icon, [this](QPainter &painter, int state) {
        const QImage &strip = (state & ZUILIB::ZToolButton::Checked) ? currentIcon : layerIcon;
        const int frame = strip.width() >= strip.height() * 4 ? strip.width() / 4 : strip.width();
        painter.drawImage(QRect(0, 0, m_icon->width(), m_icon->height()), strip, QRect(frame, 0, frame, strip.height()));
    });
    m_name = new QLabel(m_nameBox);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setStyleSheet(QStringLiteral("color:rgb(255, 255, 255);"));
    inner->addWidget(m_icon);
    inner->addWidget(m_name, 1);
    row->addWidget(m_nameBox, 1);
    m_visible = new ZUILIB::ZToolButton(header);
    m_visible->setObjectName(QStringLiteral("visible"));
    m_volumn = new ZUILIB::ZToolButton(header);
    m_volumn->setObjectName(QStringLiteral("volumn"));
    for (ZUILIB::ZToolButton *button : {m_visible, m_volumn}) {
        button->setFixedSize(18, 18);
        button->setCheckable(true);
        row->addWidget(button);
    }
    ztimelinebuttons::setChecked(m_visible, QStringLiteral("btn_kejian_dis_nor_hot_pre.png"), QStringLiteral("◉"),
                                 QStringLiteral("btn_nokejian_dis_nor_hot_pre.png"), QStringLiteral("○"));
    ztimelinebuttons::setChecked(m_volumn, QStringLiteral("btn_voice_dis_nor_hot_pre.png"), QStringLiteral("♪"),
                                 QStringLiteral("btn_novoice_dis_nor_hot_pre.png"), QStringLiteral("×"));
    m_nameBox->setAttribute(Qt::WA_TranslucentBackground);
    m_name->setAttribute(Qt::WA_TranslucentBackground);
    m_name->setText(m_layer->name());
    m_nameEditor = new ZLabelEditor(m_name, this);
    m_nameEditor->setCheckFunction([this](const QString &text) { return checkName(text); });
    connect(m_nameEditor, &ZLabelEditor::editDone, this, &ZTimeLayerItem::changeName);
}

ZTimeLine *ZTimeLayerItem::timeLine() const
{
    return m_timeLine;
}

int ZTimeLayerItem::layerIndex() const
{
    return m_layer->layer() ? m_layer->layer()->layerIndex() : -1;
}

bool ZTimeLayerItem::acceptsCells(ZTimeLayerItem *row)
{
    return row && !row->layer()->isLocked();
}

void ZTimeLayerItem::refresh()
{
    m_name->setText(m_layer->name());
    m_visible->setChecked(!m_layer->isVisible());
    m_volumn->setChecked(m_layer->isMute());
    if (m_listItem)
        m_listItem->setSizeHint(QSize(100, m_layer->height() + 1));
    timeWidget->update();
}

void ZTimeLayerItem::setSelected(bool current)
{
    m_name->setStyleSheet(current ? QStringLiteral("color:rgb(38, 135, 254);") : QStringLiteral("color:rgb(255, 255, 255);"));
    m_icon->setChecked(current);
}

void ZTimeLayerItem::moveToRow(int layerIndex)
{
    QListWidget *list = m_listItem ? m_listItem->listWidget() : nullptr;
    if (!list)
        return;
    const int height = m_layer->height();
    setParent(nullptr);
    QListWidgetItem *old = m_listItem;
    m_listItem = nullptr;
    delete old;
    m_panel->insertLayerRow(layerIndex, this, height);
    if (m_listItem)
        list->setCurrentItem(m_listItem);
}

void ZTimeLayerItem::makeCurrentRow()
{
    if (m_listItem && m_listItem->listWidget())
        m_listItem->listWidget()->setCurrentItem(m_listItem);
}

void ZTimeLayerItem::updateTimePart()
{
    timeWidget->update();
}

void ZTimeLayerItem::addFileCell(ZTimeFileItem *cell)
{
    m_files.append(cell);
    timeWidget->repaint();
}

void ZTimeLayerItem::addControlCell(ZTimeControlItem *cell)
{
    m_controls.append(cell);
    timeWidget->update();
}

void ZTimeLayerItem::addCell(ZTimeCellItem *cell)
{
    if (auto *file = qobject_cast<ZTimeFileItem *>(cell))
        m_files.append(file);
    else if (auto *control = qobject_cast<ZTimeControlItem *>(cell))
        m_controls.append(control);
    timeWidget->update();
}

void ZTimeLayerItem::removeCell(ZTimeCellItem *cell)
{
    if (auto *file = qobject_cast<ZTimeFileItem *>(cell))
        m_files.removeOne(file);
    else if (auto *control = qobject_cast<ZTimeControlItem *>(cell))
        m_controls.removeOne(control);
    timeWidget->update();
}

void ZTimeLayerItem::deleteCell(ZTimeCellItem *cell)
{
    if (!cell)
        return;
    m_panel->forgetCell(cell);
    removeCell(cell);
    timeWidget->repaint();
    delete cell;
}

void ZTimeLayerItem::removeFromModel(ZTimeCellItem *cell)
{
    if (auto *file = qobject_cast<ZTimeFileItem *>(cell))
        m_layer->removeFile(file->file());
    else if (auto *control = qobject_cast<ZTimeControlItem *>(cell))
        m_layer->removeControl(control->control());
}

ZTimeCellItem *ZTimeLayerItem::cellAt(const QPoint &pos, int *code) const
{
    if (!m_timeLine)
        return nullptr;
    const int middle = height() / 2;
    for (int i = m_controls.size() - 1; i >= 0; --i) {
        ZTimeControlItem *cell = m_controls.at(i);
        const int x0 = m_timeLine->timeToX(cell->startTime());
        if (pos.x() >= x0 && pos.x() <= x0 + cell->cellWidth() && pos.y() >= middle - 10 && pos.y() <= middle + 10) {
            if (code)
                *code = 1;
            return cell;
        }
    }
    return fileCellAt(pos, code);
}

ZTimeFileItem *ZTimeLayerItem::fileCellAt(const QPoint &pos, int *code) const
{
    if (!m_timeLine)
        return nullptr;
    for (int i = m_files.size() - 1; i >= 0; --i) {
        ZTimeFileItem *cell = m_files.at(i);
        const int x0 = m_timeLine->timeToX(cell->startTime());
        const int x1 = m_timeLine->timeToX(cell->endTime());
        const bool left = qAbs(pos.x() - x0) <= 5;
        const bool right = qAbs(pos.x() - x1) <= 5;
        if (left || right || (pos.x() > x0 && pos.x() < x1)) {
            if (code)
                *code = left ? 0 : right ? 2 : 1;
            return cell;
        }
    }
    return nullptr;
}

void ZTimeLayerItem::collectSnapTimes(QVector<int> &times, bool includeSelected) const
{
    for (ZTimeFileItem *cell : m_files) {
        if (includeSelected || !m_panel->isSelected(cell))
            times << cell->startTime() << cell->endTime();
    }
    for (ZTimeControlItem *cell : m_controls) {
        if (includeSelected || !m_panel->isSelected(cell))
            times << cell->startTime();
    }
}

void ZTimeLayerItem::cellsInBand(const QRect &band, QList<ZTimeCellItem *> &out) const
{
    if (!m_timeLine)
        return;
    const auto meets = [&band](int x0, int x1) {
        int xs[] = {x0, x1, band.left(), band.right()};
        std::sort(std::begin(xs), std::end(xs));
        return xs[3] - xs[0] < (x1 - x0) + band.width();
    };
    for (ZTimeFileItem *cell : m_files) {
        if (meets(m_timeLine->timeToX(cell->startTime()), m_timeLine->timeToX(cell->endTime())))
            out.append(cell);
    }
    for (ZTimeControlItem *cell : m_controls) {
        const int x0 = m_timeLine->timeToX(cell->startTime());
        if (meets(x0, x0 + cell->cellWidth()))
            out.append(cell);
    }
}

int ZTimeLayerItem::overlapKind(ZTimeCellItem *a, ZTimeCellItem *b, QPoint *span)
{
    int times[] = {a->startTime(), a->endTime(), b->startTime(), b->endTime()};
    std::sort(std::begin(times), std::end(times));
    const int whole = times[3] - times[0];
    int kind = 0;
    if (whole == a->duration() || whole == b->duration())
        kind = 1;
    else if (whole < a->duration() + b->duration())
        kind = 2;
    if (kind && span)
        *span = QPoint(times[1], times[2]);
    return kind;
}

bool ZTimeLayerItem::checkName(const QString &text)
{
    if (text.isEmpty()) {
        ZTipDlg::information(this, tr("提示"), tr("图层名不能为空！"), ZTipDlg::Ok);
        return false;
    }
    if (text == m_name->text())
        return false;
    if (m_layer->program()->hasLayerName(text)) {
        ZTipDlg::information(this, tr("提示"), tr("图层名已经存在！"), ZTipDlg::Ok);
        return false;
    }
    return true;
}

void ZTimeLayerItem::changeName(const QString &name)
{
    m_layer->rename(name);
    m_name->setText(name);
}

void ZTimeLayerItem::paintEvent(QPaintEvent *event)
{
    ZRenderWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(29, 29, 29));
    if (m_listItem && m_listItem->flags() == Qt::NoItemFlags)
        painter.fillRect(rect(), QColor(128, 128, 128, 22));
}

void ZTimeLayerItem::resizeEvent(QResizeEvent *event)
{
    ZRenderWidget::resizeEvent(event);
    // Only the height the list gave the row's item is stored, not a passing layout size
    if (m_listItem && isVisible() && height() == m_listItem->sizeHint().height() - 1)
        m_layer->setHeight(height());
}

void ZTimeLayerItem::paintCells(QPainter &painter)
{
    if (!m_timeLine)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    std::sort(m_files.begin(), m_files.end(), [](ZTimeFileItem *a, ZTimeFileItem *b) {
        if (a->startTime() != b->startTime())
            return a->startTime() < b->startTime();
        return a->duration() > b->duration();
    });
    ZTimeCellPaintContext context{m_timeLine, 0, 0};
    for (ZTimeFileItem *cell : m_files) {
        context.state = (m_panel->isSelected(cell) ? 1 : 0) | (m_panel->dropTargetCell() == cell ? 2 : 0);
        cell->paint(painter, context);
    }
    if (m_dropPreview) {
        context.state = 0;
        m_dropPreview->paint(painter, context);
    }
    const int h = timeWidget->height();
    const auto markOf = [this, h](const QPoint &span) {
        return QRect(QPoint(m_timeLine->timeToX(span.x()), 0), QPoint(m_timeLine->timeToX(span.y()), h));
    };
    for (int i = 0; m_files.size() >= 2 && i + 1 < m_files.size();) {
        ZTimeFileItem *a = m_files.at(i);
        int j = i + 1;
        QPoint span;
        int kind = overlapKind(a, m_files.at(j), &span);
        while (kind == 1) {
            painter.fillRect(markOf(span), QColor(255, 0, 0, 162));
            if (j + 1 >= m_files.size())
                break;
            ++j;
            kind = overlapKind(a, m_files.at(j), &span);
        }
        if (kind == 2) {
            const QRect mark = markOf(span);
            painter.fillRect(mark, QColor(0, 0, 0, 128));
            painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawLine(mark.bottomLeft(), mark.topRight());
        }
        i = j;
    }
    context.top = height() / 2 - 10;
    for (ZTimeControlItem *cell : m_controls) {
        context.state = m_panel->isSelected(cell) ? 1 : 0;
        cell->paint(painter, context);
    }
}

void ZTimeLayerItem::startRowDrag()
{
    QPixmap picture(size());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setOpacity(0.8);
        render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    auto *drag = new QDrag(this);
    drag->setPixmap(picture);
    drag->setHotSpot(m_headerPressPos);
    auto *data = new QMimeData;
    data->setData(QLatin1String(LayerMime), QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    m_panel->selectionOverlay()->setPainter({});
}

void ZTimeLayerItem::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(LayerMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZTimeLayerItem::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(LayerMime))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QListWidget *list = m_panel->layerList();
    m_panel->selectionOverlay()->setPainter([list](QPainter &painter) {
        const QPoint at = list->viewport()->mapFromGlobal(QCursor::pos());
        QListWidgetItem *item = list->itemAt(at);
        if (!item)
            return;
        const QRect row = list->visualItemRect(item).translated(list->viewport()->pos());
        const int y = at.y() < list->visualItemRect(item).center().y() ? row.top() : row.top() + row.height();
        painter.setPen(QPen(QColor(QStringLiteral("#cdcdcd")), 1));
        painter.drawLine(row.left(), y, row.right(), y);
    });
    m_panel->selectionOverlay()->update();
}

void ZTimeLayerItem::dropEvent(QDropEvent *event)
{
    auto *source = qobject_cast<ZTimeLayerItem *>(event->source());
    QListWidget *list = m_panel->layerList();
    // Rows move only within their own panel
    if (!event->mimeData()->hasFormat(QLatin1String(LayerMime)) || !source || source->panel() != m_panel
        || !source->listItem() || !m_listItem)
        return;
    const int a = list->row(source->listItem());
    int b = list->row(m_listItem);
    const int y = event->pos().y();
    if (b < a && y > 20)
        b += 1;
    else if (a < b && y <= 20)
        b -= 1;
    if (a != b)
        source->layer()->moveLayer(list->count() - b - 1);
    event->acceptProposedAction();
}

bool ZTimeLayerItem::handleTimePartDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        if (!ZTimeLineLayer::acceptsDrag(drag->mimeData()))
            return false;
        delete m_dropPreview;
        m_dropPreview = nullptr;
        if (drag->mimeData()->formats().value(0) != QLatin1String("zmedia/effect"))
            m_dropPreview = new ZTimeDropFileItem(drag->mimeData(), this);
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        int code = -1;
        ZTimeFileItem *cell = fileCellAt(drag->pos(), &code);
        ZTimeFileItem *target = code == 1 ? cell : nullptr;
        m_panel->setDropTargetCell(target);
        timeWidget->update();
        if (ZTimeLineLayer::acceptsDrop(drag->mimeData(), target != nullptr))
            drag->acceptProposedAction();
        else
            drag->ignore();
        int t = m_timeLine ? m_timeLine->xToTime(drag->pos().x()) : 0;
        m_panel->snapTime(t, true);
        if (m_dropPreview) {
            m_dropPreview->moveTo(t, false);
            m_dropPreview->setShown(!target);
        }
        return true;
    }
    case QEvent::DragLeave:
        delete m_dropPreview;
        m_dropPreview = nullptr;
        m_panel->snapOverlay()->setPainter({});
        m_panel->setDropTargetCell(nullptr);
        timeWidget->update();
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        makeCurrentRow();
        const int t = m_timeLine ? m_timeLine->xToTime(drop->pos().x()) : 0;
        auto *target = qobject_cast<ZTimeFileItem *>(m_panel->dropTargetCell());
        const bool taken = m_layer->dropMedia(drop->mimeData(), target ? target->file() : nullptr, t);
        m_panel->setDropTargetCell(nullptr);
        timeWidget->update();
        m_panel->snapOverlay()->setPainter({});
        delete m_dropPreview;
        m_dropPreview = nullptr;
        setFocus();
        if (taken)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

bool ZTimeLayerItem::eventFilter(QObject *watched, QEvent *event)
{
    using namespace __ZTimeLayerItemSpace;
    if (event->type() == QEvent::Paint) {
        if (watched == timeWidget) {
            QPainter painter(timeWidget);
            paintCells(painter);
            return true;
        }
        return ZRenderWidget::eventFilter(watched, event);
    }
    if (m_layer->isLocked())
        return ZRenderWidget::eventFilter(watched, event);
    if (watched == m_name && event->type() == QEvent::ToolTip)
        m_name->setToolTip(m_name->text());
    if ((watched == m_name || watched == headerWidget) && event->type() == QEvent::ContextMenu) {
        ZMenu *menu = createLayerMenu(false);
        menu->addSeparator();
        menu->addAction(m_nameEditor->renameAction());
        menu->exec(QCursor::pos());
        menu->deleteLater();
        return true;
    }
    if (watched == headerWidget) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerPressPos = static_cast<QMouseEvent *>(event)->pos();
        } else if (event->type() == QEvent::MouseMove) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if ((mouse->buttons() & Qt::LeftButton)
                && (mouse->pos() - m_headerPressPos).manhattanLength() >= QApplication::startDragDistance())
                startRowDrag();
        }
    }
    // Input of a nested event loop (a menu or dialog an action runs) is not queued behind it
    if (watched == timeWidget && !dispatching) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            post<MoveEvent>(static_cast<QMouseEvent *>(event));
            post<PressEvent>(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseMove:
            post<MoveEvent>(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            post<ReleaseEvent>(mouse);
            if (mouse->button() == Qt::RightButton) {
                m_menuTime = m_timeLine ? m_timeLine->xToTime(mouse->pos().x()) : 0;
                post<MouseMenuEvent>(mouse);
            }
            break;
        }
        case QEvent::Leave:
            postPlain(QSharedPointer<LeaveEvent>::create());
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            if (handleTimePartDrag(event))
                return true;
            break;
        default:
            break;
        }
    }
    return ZRenderWidget::eventFilter(watched, event);
}
