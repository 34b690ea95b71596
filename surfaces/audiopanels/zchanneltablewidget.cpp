#include "surfaces/audiopanels/zchanneltablewidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "model/show/zaudiomixermanager.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zsafeobjectregistry.h"

namespace zchanneltablewidget {
const QPixmap &tick()
{
    static const QPixmap picture(QStringLiteral(":/dialog/Resources/dialog/icon_yes.png"));
    return picture;
}
} // namespace zchanneltablewidget

ZChannelTableWidget::ZChannelTableWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZChannelTableWidget"));
    setStyleSheet(QStringLiteral("borde : none;"));
    setMouseTracking(true);
    setFixedSize(CellSize, CellSize);
}

QPoint ZChannelTableWidget::cellCentre(int row, int column)
{
    return QPoint((column + 1) * CellSize + CellSize / 2, (row + 1) * CellSize + CellSize / 2);
}

void ZChannelTableWidget::setFileItem(ZProgramFileItemBase *item)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    int rows = 0;
    int columns = 0;
    QBitArray bits;
    if (item && registry->isAlive(item)) {
        bits = item->soundChannels();
        columns = ZAudioMixerManager::instance()->soundCardChannelCount(item->soundCard());
        rows = ZProgramFileItemBase::mediaChannelsOf(item->mediaItem());
    }
    if (!item || !registry->isAlive(item))
        rows = columns = 0;
    setChannels(rows, columns, bits);
}

void ZChannelTableWidget::setChannels(int rows, int columns, const QBitArray &bits)
{
    m_bits = bits;
    if (rows > 0 && columns > 0) {
        m_rows = rows;
        m_columns = columns;
    } else {
        m_rows = m_columns = 0;
    }
    applySize();
    update();
}

void ZChannelTableWidget::applySize()
{
    setFixedSize(m_columns * CellSize + CellSize, m_rows * CellSize + CellSize);
}

void ZChannelTableWidget::fitBits()
{
    const int wanted = m_rows * m_columns;
    if (m_bits.size() < wanted)
        m_bits.resize(wanted);
}

void ZChannelTableWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (m_rows <= 0 || m_columns <= 0)
        return;
    fitBits();
    QPainter painter(this);
    const int width = m_columns * CellSize + CellSize;
    const int height = m_rows * CellSize + CellSize;
    painter.setPen(Qt::transparent);
    painter.setBrush(QColor(52, 114, 192));
    for (int i = 0; i <= m_columns; ++i)
        painter.drawRect(i * CellSize + 1, 1, CellSize - 1, CellSize - 1);
    for (int i = 0; i <= m_rows; ++i)
        painter.drawRect(1, i * CellSize + 1, CellSize - 1, CellSize - 1);

    painter.setPen(QColor(238, 238, 238));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(0, 0, width, 1);
    painter.drawLine(0, 0, 1, height);
    painter.drawLine(m_columns * CellSize + 39, 0, m_columns * CellSize + 39, height);
    painter.drawLine(0, m_rows * CellSize + 39, width, m_rows * CellSize + 39);
    for (int k = 1; k <= m_rows; ++k)
        painter.drawLine(0, k * CellSize, width, k * CellSize);
    for (int k = 1; k <= m_columns; ++k)
        painter.drawLine(k * CellSize, 0, k * CellSize, height);
    painter.drawLine(0, 0, CellSize, CellSize);

    for (int k = 1; k <= m_rows; ++k)
        painter.drawText(QRect(0, k * CellSize, CellSize, CellSize), Qt::AlignCenter, QString::number(k));
    for (int k = 1; k <= m_columns; ++k)
        painter.drawText(QRect(k * CellSize, 0, CellSize, CellSize), Qt::AlignCenter, QString::number(k));

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPixmap &picture = zchanneltablewidget::tick();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            if (m_bits.testBit(r * m_columns + c))
                painter.drawPixmap(QRect((c + 1) * CellSize + 14, (r + 1) * CellSize + 17, 14, 10), picture);
        }
    }
}

void ZChannelTableWidget::mousePressEvent(QMouseEvent *event)
{
    const int d = event->pos().x() / CellSize;
    const int e = event->pos().y() / CellSize;
    if (d > 0 && e > 0 && d <= m_columns && e <= m_rows) {
        fitBits();
        m_bits.toggleBit((e - 1) * m_columns + (d - 1));
        repaint();
    }
    QWidget::mousePressEvent(event);
}
