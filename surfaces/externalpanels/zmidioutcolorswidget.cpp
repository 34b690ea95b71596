#include "surfaces/externalpanels/zmidioutcolorswidget.h"

#include <QTabBar>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"

namespace zmidioutcolorswidget {
constexpr int SwatchWidth = 40;
constexpr int SwatchHeight = 24;
constexpr int Rows = 13;
constexpr int Columns = 10;
constexpr int Space = 10;
constexpr int SideMargin = 20;
constexpr int TopMargin = 10;
constexpr int CaptionHeight = 20;
constexpr int CellWidth = SwatchWidth + 2 * Space;
constexpr int CellHeight = SwatchHeight + 2 * Space + CaptionHeight;
constexpr int GridWidth = CellWidth * Columns + 2 * SideMargin;
constexpr int GridHeight = CellHeight * Rows + 2 * TopMargin;
const QColor Ring(QStringLiteral("#242425"));
} // namespace zmidioutcolorswidget

using namespace zmidioutcolorswidget;

ZMidiOutColorsWidget::ZMidiOutColorsWidget(const MidiStatusColors &statusColors, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_statusColors(statusColors)
{
    setObjectName(QStringLiteral("ZMidiOutColorsWidget"));
    setWindowTitle(QStringLiteral("ZMidiOutColorsWidget"));
    setFont(QFont(QStringLiteral("微软雅黑")));
    resize(712, 437);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("widgetBk"));
    top->setStyleSheet(QStringLiteral("background:#252526"));
    auto *topRow = new QVBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(top);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    m_tabs->setFixedHeight(32);
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget::pane {margin-top: -1px;}QTabBar::tab {min-width:100px;}"));
    topRow->addWidget(m_tabs);
    column->addWidget(top);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setStyleSheet(QStringLiteral("border:0px solid #242425;"));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *inner = new QVBoxLayout(contents);
    inner->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(contents);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setStyleSheet(QStringLiteral("background:#242425;border:0px solid #242425;"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setMouseTracking(true);
    m_label->installEventFilter(this);
    inner->addWidget(m_label);
    m_scroll->setWidget(contents);
    column->addWidget(m_scroll);

    m_tipTimer.setSingleShot(true);
    connect(&m_tipTimer, &QTimer::timeout, this,
            [this] { QToolTip::showText(QCursor::pos(), m_tipText, m_label, m_hover); });

    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    {
        const QSignalBlocker blocker(m_tabs);
        for (const MidiColorTable &table : manager->colorTables()) {
            const int at = m_tabs->addTab(new QWidget(m_tabs), manager->colorTableName(table.type));
            m_tabs->tabBar()->setTabData(at, table.type);
        }
    }
    resize(CellWidth * Columns + 2 * SideMargin + 20, height());
    QMetaObject::connectSlotsByName(this);
    on_tabWidget_currentChanged(0);
}

QString ZMidiOutColorsWidget::usersOfColor(int index, int palette) const
{
    QStringList names;
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    for (auto it = m_statusColors.cbegin(); it != m_statusColors.cend(); ++it) {
        if (it.value().first == index && it.value().second == palette)
            names << manager->statusName(it.key());
    }
    return names.isEmpty() ? QString() : QStringLiteral("-") + names.join(QStringLiteral(", "));
}

QImage ZMidiOutColorsWidget::renderGrid(const QStringList &colors, const QStringList &captions) const
{
    QImage grid(GridWidth, GridHeight, QImage::Format_ARGB32);
    grid.fill(Qt::transparent);
    QPainter painter(&grid);
    painter.setFont(font());
    painter.setPen(Qt::white);
    for (int g = 0; g < colors.size() && g < Rows * Columns; ++g) {
        const int x = (g % Columns) * CellWidth + Space + SideMargin;
        const int y = (g / Columns) * CellHeight + Space + TopMargin;
        const QColor colour(colors.at(g));
        const QRect swatch(x, y, SwatchWidth, SwatchHeight);
        if (colour.isValid()) {
            painter.fillRect(swatch, Qt::white);
            painter.fillRect(swatch.adjusted(2, 2, -2, -2), Ring);
            painter.fillRect(swatch.adjusted(4, 4, -4, -4), colour);
        }
        const QRect caption(x - Space, y + SwatchHeight + 4, CellWidth, CaptionHeight);
        const QString text = painter.fontMetrics().elidedText(captions.value(g), Qt::ElideRight, CellWidth);
        painter.drawText(caption, Qt::AlignCenter, text);
    }
    return grid;
}

void ZMidiOutColorsWidget::on_tabWidget_currentChanged(int index)
{
    const QList<MidiColorTable> tables = ZMidiExtrnalControlManager::instance()->colorTables();
    if (index < 0 || index >= tables.size())
        return;
    const MidiColorTable &table = tables.at(index);
    QStringList captions;
    for (int i = 0; i < table.colors.size(); ++i)
        captions << QString::number(i) + usersOfColor(i, table.type);
    m_palette = table.type;
    m_label->setPixmap(QPixmap::fromImage(renderGrid(table.colors, captions)));
}

int ZMidiOutColorsWidget::cellAt(const QPoint &point) const
{
    if (point.x() < SideMargin || point.x() > m_label->width() - SideMargin || point.y() < TopMargin
        || point.y() > m_label->height() - TopMargin)
        return -1;
    return (point.x() - SideMargin) / CellWidth + (point.y() - TopMargin) / CellHeight * Columns;
}

QRect ZMidiOutColorsWidget::cellRect(int index)
{
    if (index < 0 || index > 127)
        return QRect();
    return QRect(CellWidth * (index % Columns) + SideMargin, CellHeight * (index / Columns) + TopMargin, CellWidth,
                 CellHeight - 4);
}

bool ZMidiOutColorsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_label)
        return ZDialogContentBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int cell = cellAt(static_cast<QMouseEvent *>(event)->pos());
        if (cell >= 0 && cell <= 127 && cell != m_index) {
            m_index = cell;
            m_selection = cellRect(cell);
            m_label->update();
        }
        break;
    }
    case QEvent::MouseMove: {
        const int cell = cellAt(static_cast<QMouseEvent *>(event)->pos());
        const QRect rect = cellRect(cell);
        if (rect != m_hover) {
            if (!rect.isEmpty()) {
                m_tipTimer.stop();
                m_tipText = QString::number(cell) + usersOfColor(cell, m_palette);
                m_tipTimer.start(500);
            }
            m_hover = rect;
            m_label->update();
        }
        break;
    }
    case QEvent::Paint: {
        QPainter painter(m_label);
        painter.fillRect(m_hover, QColor(QStringLiteral("#2d4462")));
        painter.fillRect(m_selection, QColor(QStringLiteral("#255085")));
        break;
    }
    case QEvent::Resize: scrollToSelection(); break;
    default: break;
    }
    return false;
}

void ZMidiOutColorsWidget::setValue(qint64 value)
{
    m_index = qint32(value & 0xFFFFFFFF);
    m_palette = qint32(value >> 32);
    m_selection = cellRect(m_index);
    m_tabs->setCurrentIndex(m_palette);
    m_palette = qint32(value >> 32);
    scrollToSelection();
    m_label->update();
}

void ZMidiOutColorsWidget::scrollToSelection()
{
    if (!m_selection.isEmpty())
        m_scroll->ensureVisible(m_selection.center().x(), m_selection.center().y(), 0, 256);
}
