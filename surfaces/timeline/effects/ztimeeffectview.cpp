#include "surfaces/timeline/effects/ztimeeffectview.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/timeline/effects/zeffectarraypane.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectpane.h"
#include "base/common/widgets/zitemdelegate.h"
#include "base/common/widgets/zlistitemdragline.h"
#include "base/common/widgets/zmaskwidget.h"
#include "model/media/zplayproperty.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinefile.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {
Q_LOGGING_CATEGORY(timeEffectViewLog, "Zorvane")

constexpr int RowRole = 100;
constexpr int NameRole = 101;
constexpr int EffectRole = 200;
constexpr int HiddenSnap = -100000;

int nameColumnWidth()
{
    return ZConfiger::instance()->getConfigInt(QStringLiteral("TimeLineWidth"));
}
} // namespace

ZTimeEffectView::ZTimeEffectView(const PanelHooks &panel, ZTimeLineFile *file, QWidget *parent)
    : QListWidget(parent), m_panel(panel), m_file(file)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(ZItemDelegate::create());
    setStyleSheet(QStringLiteral("QScrollBar:vertical {background: rgb(44, 45, 46);}"));
    setSpacing(0);
    const int w = nameColumnWidth();
    m_snapOverlay = new ZMaskWidget(w, 0, -12, 0, this);
    m_bandOverlay = new ZMaskWidget(w, 0, -12, 0, this);
    for (ZMaskWidget *overlay : {m_snapOverlay, m_bandOverlay}) {
        overlay->setProperty("__mark", true);
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        overlay->show();
        overlay->raise();
    }
    m_snapOverlay->setPainter([this](QPainter &painter) {
        ZTimeLine *scale = timeLine();
        if (!scale || m_snapTime == HiddenSnap)
            return;
        const int x = scale->timeToX(m_snapTime);
        painter.setPen(QPen(QColor(255, 90, 10, 255), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(x, 0, x, m_snapOverlay->height());
    });
    if (ZTimeEffect *effects = m_file ? m_file->timeEffect() : nullptr) {
        connect(effects, &ZTimeEffect::effectSwitch, this, &ZTimeEffectView::effectSwitch);
        // Effects the file carries already get their rows
        for (int id : effects->effectIds())
            updateEffectRows(id, true);
    }
    connect(this, &QListWidget::currentItemChanged, this, &ZTimeEffectView::highlightRow);
}

ZTimeEffectView::~ZTimeEffectView()
{
    m_selection.clear();
}

ZTimeLine *ZTimeEffectView::timeLine() const
{
    return m_panel.timeLine ? m_panel.timeLine() : nullptr;
}

QWidget *ZTimeEffectView::rowWidget(QListWidgetItem *item)
{
    return item ? item->data(RowRole).value<QWidget *>() : nullptr;
}

int ZTimeEffectView::fileStartTime() const
{
    return m_file ? int(m_file->playProperty().offset) : 0;
}

void ZTimeEffectView::effectSwitch(int id, bool on)
{
    updateEffectRows(id, on);
    if (on && m_panel.expand)
        m_panel.expand();
}

void ZTimeEffectView::updateEffectRows(int id, bool on)
{
    if (!on) {
        for (QListWidgetItem *item : m_rows.value(id)) {
            if (currentItem() == item)
                setCurrentItem(nullptr);
            if (auto *pane = qobject_cast<ZEffectPane *>(rowWidget(item))) {
                m_selection.removeOne(pane);
                delete pane;
            }
            delete item;
        }
        m_rows.remove(id);
        return;
    }
    ZTimeEffect *effects = m_file ? m_file->timeEffect() : nullptr;
    ZEffectItem *effect = effects ? effects->effectItem(id) : nullptr;
    if (!effect || m_rows.contains(id))
        return;
    if (effect->lineCount() == 1) {
        auto *pane = new ZEffectPane(effect->line(0), timeLine(), true, this);
        QListWidgetItem *item = addRow(id, 51);
        item->setData(RowRole, QVariant::fromValue<QWidget *>(pane));
        item->setData(NameRole, QVariant::fromValue<QWidget *>(pane));
        wrapRow(item, pane, true);
        pane->setListItem(item);
        setCurrentItem(item);
        connect(pane->form().extend, &QAbstractButton::clicked, this, [item](bool checked) {
            item->setSizeHint(QSize(100, checked ? 51 : 26));
        });
        return;
    }
    auto *header = new ZEffectArrayPane(effect, timeLine(), this);
    QListWidgetItem *headerItem = addRow(id, 26);
    connect(header->form().extend, &QAbstractButton::toggled, this, [this, id](bool on) {
        const QList<QListWidgetItem *> rows = m_rows.value(id);
        for (int i = 1; i < rows.size(); ++i)
            rows.at(i)->setHidden(!on);
    });
    headerItem->setData(RowRole, QVariant::fromValue<QWidget *>(header));
    headerItem->setData(NameRole, QVariant::fromValue<QWidget *>(header));
    wrapRow(headerItem, header, false);
    header->setListItem(headerItem);
    setCurrentItem(headerItem);
    for (int i = 0; i < effect->lineCount(); ++i) {
        auto *pane = new ZEffectPane(effect->line(i), timeLine(), false, this);
        QListWidgetItem *item = addRow(id, 51);
        item->setData(RowRole, QVariant::fromValue<QWidget *>(pane));
        item->setData(NameRole, QVariant::fromValue<QWidget *>(header));
        wrapRow(item, pane, true);
        pane->setListItem(item);
    }
}

QListWidgetItem *ZTimeEffectView::addRow(int id, int height)
{
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(100, height));
    item->setData(EffectRole, id);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_rows[id].append(item);
    addItem(item);
    return item;
}

void ZTimeEffectView::wrapRow(QListWidgetItem *item, QWidget *widget, bool resizable)
{
    widget->setMinimumHeight(25);
    widget->setMaximumHeight(100);
    auto *wrapper = new ZListItemDragLine(item, widget, QColor(11, 11, 11), 1, Qt::Vertical);
    if (resizable)
        wrapper->inHotZone = [this](int w, int h, QPoint pos) { return canDragRowEdge(w, h, pos); };
    else
        wrapper->inHotZone = [](int, int, QPoint) { return false; };
    setItemWidget(item, wrapper);
    m_snapOverlay->raise();
    m_bandOverlay->raise();
}

bool ZTimeEffectView::canDragRowEdge(int width, int height, const QPoint &point) const
{
    Q_UNUSED(width)
    return point.x() <= nameColumnWidth() && point.y() >= height - 5;
}

void ZTimeEffectView::highlightRow(QListWidgetItem *current, QListWidgetItem *previous)
{
    const auto mark = [](QListWidgetItem *item, bool on) {
        QWidget *named = item ? item->data(NameRole).value<QWidget *>() : nullptr;
        if (auto *label = named ? named->findChild<QLabel *>(QStringLiteral("name")) : nullptr)
            label->setStyleSheet(on ? QStringLiteral("color:rgb(38, 135, 254);") : QStringLiteral("color:#bbbbbb;"));
    };
    mark(previous, false);
    mark(current, true);
    if (current)
        qCDebug(timeEffectViewLog) << "time effect row" << current->data(NameRole).value<QWidget *>();
}

ZEffectPane *ZTimeEffectView::paneAt(int id, int lineIndex) const
{
    const QList<QListWidgetItem *> rows = m_rows.value(id);
    const int row = rows.size() > 1 ? lineIndex + 1 : lineIndex;
    return qobject_cast<ZEffectPane *>(rowWidget(rows.value(row)));
}

int ZTimeEffectView::snapTime(int time)
{
    QList<int> candidates;
    const int start = fileStartTime();
    for (const QList<QListWidgetItem *> &rows : qAsConst(m_rows)) {
        for (QListWidgetItem *item : rows) {
            if (auto *pane = qobject_cast<ZEffectPane *>(rowWidget(item)))
                pane->line()->collectTimes(candidates, start);
        }
    }
    candidates.append(start);
    candidates.append(start + int(m_file ? m_file->playProperty().length : 0));
    const int nearest = *std::min_element(candidates.cbegin(), candidates.cend(),
                                          [time](int a, int b) { return qAbs(a - time) < qAbs(b - time); });
    ZTimeLine *scale = timeLine();
    if (!scale || int(scale->spacing() * 4) < qAbs(nearest - time)) {
        setSnapLine(HiddenSnap);
        return time;
    }
    setSnapLine(nearest);
    return nearest;
}

void ZTimeEffectView::setSnapLine(int time)
{
    m_snapTime = time;
    m_snapOverlay->raise();
    m_snapOverlay->update();
}

void ZTimeEffectView::beginRubberBand(const QPoint &viewPos)
{
    m_band = QRect(viewPos, QSize(0, 0));
    QListWidgetItem *item = itemAt(viewport()->mapFrom(this, viewPos));
    m_bandStartRow = item ? row(item) : -1;
    m_bandScroll = verticalScrollBar()->value();
    clearSelection();
    m_bandOverlay->raise();
    m_bandOverlay->setPainter([this](QPainter &painter) {
        QRect band = m_band.normalized();
        band.translate(-nameColumnWidth(), m_bandScroll - verticalScrollBar()->value());
        painter.fillRect(band, QColor(255, 255, 255, 26));
    });
}

void ZTimeEffectView::moveRubberBand(const QPoint &viewPos)
{
    m_band.setBottomRight(viewPos);
    m_bandOverlay->update();
    clearSelection();
    // The band runs from its first row to the row under the pointer
    QListWidgetItem *under = itemAt(viewport()->mapFrom(this, viewPos));
    const int current = under ? row(under) : (currentRow() >= 0 ? currentRow() : m_bandStartRow);
    const int from = qMin(current, m_bandStartRow), to = qMax(current, m_bandStartRow);
    if (from < 0)
        return;
    const QRect band = m_band.normalized();
    for (int r = from; r <= to; ++r) {
        QListWidgetItem *item = this->item(r);
        QWidget *widget = rowWidget(item);
        if (!widget)
            continue;
        const QRect mapped(widget->mapFrom(this, band.topLeft()), band.size());
        if (auto *pane = qobject_cast<ZEffectPane *>(widget)) {
            if (!item->isHidden() && pane->selectInRect(mapped))
                addToSelection(pane);
            continue;
        }
        if (!(mapped.top() <= widget->height() / 2 && mapped.bottom() >= widget->height() / 2))
            continue;
        for (int next = r + 1; next < count() && this->item(next)->isHidden(); ++next) {
            auto *folded = qobject_cast<ZEffectPane *>(rowWidget(this->item(next)));
            if (folded && folded->selectInXRange(mapped))
                addToSelection(folded);
        }
    }
}

void ZTimeEffectView::endRubberBand()
{
    m_band = QRect();
    m_bandOverlay->setPainter({});
}

void ZTimeEffectView::clearSelection()
{
    for (ZEffectPane *pane : qAsConst(m_selection))
        pane->clearSelection();
    m_selection.clear();
}

void ZTimeEffectView::addToSelection(ZEffectPane *pane)
{
    if (pane && !m_selection.contains(pane))
        m_selection.append(pane);
}

void ZTimeEffectView::selectGroupPoints(int id, const QList<std::vector<ZEffectLine::Pos>> &points)
{
    const QList<QListWidgetItem *> rows = m_rows.value(id);
    for (int i = 1; i < rows.size() && i - 1 < points.size(); ++i) {
        auto *pane = qobject_cast<ZEffectPane *>(rowWidget(rows.at(i)));
        if (!pane)
            continue;
        pane->setSelection(points.at(i - 1));
        addToSelection(pane);
    }
}

QPair<int, int> ZTimeEffectView::selectionShiftRange() const
{
    QPair<int, int> range(-86400000, 86400000);
    for (ZEffectPane *pane : m_selection) {
        const QPair<int, int> own = pane->line()->selectionShiftRange();
        range.first = qMax(range.first, own.first);
        range.second = qMin(range.second, own.second);
    }
    return range;
}

void ZTimeEffectView::moveSelectionInTime(int dt)
{
    for (ZEffectPane *pane : qAsConst(m_selection))
        pane->line()->moveSelectionInTime(dt);
}

void ZTimeEffectView::moveSelection(int dt, double dv)
{
    for (ZEffectPane *pane : qAsConst(m_selection))
        pane->line()->moveSelection(dt, dv);
}

void ZTimeEffectView::deleteSelection()
{
    const QList<ZEffectPane *> panes = m_selection;
    for (ZEffectPane *pane : panes)
        pane->deleteSelection();
}

void ZTimeEffectView::copySelection()
{
    QByteArray block;
    QDataStream stream(&block, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << qint32(m_selection.size());
    int earliest = 86400000;
    for (ZEffectPane *pane : qAsConst(m_selection))
        pane->line()->writeSelected(stream, earliest);
    auto *data = new QMimeData;
    data->setData(QLatin1String(ClipFormat), block);
    data->setText(QString::number(earliest));
    QApplication::clipboard()->setMimeData(data);
}

void ZTimeEffectView::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ZTimeEffect *effects = m_file ? m_file->timeEffect() : nullptr;
    if (!data || !data->hasFormat(QLatin1String(ClipFormat)) || !effects)
        return;
    setFocus();
    clearSelection();
    const int earliest = data->text().toInt();
    const int shift = (timeLine() ? timeLine()->pointTime() : 0) - fileStartTime() - earliest;
    QByteArray block = data->data(QLatin1String(ClipFormat));
    QDataStream stream(&block, QIODevice::ReadOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    qint32 lines = 0;
    stream >> lines;
    // Outside input: every count is bounded by the bytes left (a key frame takes 16 bytes)
    for (qint32 n = 0; n < lines && stream.status() == QDataStream::Ok && !stream.atEnd(); ++n) {
        qint32 id = 0, index = 0, count = 0;
        stream >> id >> index >> count;
        if (stream.status() != QDataStream::Ok || count < 0 || qint64(count) * 16 > block.size() - stream.device()->pos())
            return;
        QList<ZEffectPoint> points;
        for (qint32 k = 0; k < count; ++k) {
            qint32 time = 0, type = 0;
            double value = 0;
            stream >> time >> value >> type;
            ZEffectPoint point(qBound(-ZEffectLine::EndTime + 1, time + shift, ZEffectLine::EndTime - 1), value);
            point.pointType = type == ZEffectPoint::PointSmooth ? ZEffectPoint::PointSmooth : ZEffectPoint::PointLinear;
            points.append(point);
        }
        if (stream.status() != QDataStream::Ok)
            return;
        // Unknown effects and lines are skipped
        if (!effects->addEffect(id, true))
            continue;
        ZEffectPane *pane = paneAt(id, index);
        if (!pane)
            continue;
        pane->line()->insertPoints(points);
        addToSelection(pane);
    }
}

void ZTimeEffectView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_C) {
        copySelection();
    } else if (mods == Qt::ControlModifier && event->key() == Qt::Key_X) {
        copySelection();
        deleteSelection();
    } else if (mods == Qt::ControlModifier && event->key() == Qt::Key_V) {
        paste();
    } else if (mods == Qt::ShiftModifier && event->key() == Qt::Key_Delete) {
        ZTimeEffect *effects = m_file ? m_file->timeEffect() : nullptr;
        if (currentItem() && effects)
            effects->removeEffect(currentItem()->data(EffectRole).toInt(), true);
    } else if (mods == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        deleteSelection();
    } else {
        QListWidget::keyPressEvent(event);
    }
}

void ZTimeEffectView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        return;
    }
    QListWidget::wheelEvent(event);
}
