#include "surfaces/dialogs/panels/zfiletransferprogressitem.h"

#include <QFileInfo>
#include <QPainter>

#include "surfaces/dialogs/panels/zfiletransferpage.h"

ZFileTransferProgressItem::ZFileTransferProgressItem(const TransferFileInfoPtr &info, QWidget *parent)
    : QWidget(parent)
    , m_info(info)
{
}

void ZFileTransferProgressItem::setInfo(const TransferFileInfoPtr &info)
{
    m_info = info;
    update();
}

void ZFileTransferProgressItem::paintEvent(QPaintEvent *event)
{
    if (!m_info) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), QColor(0x21, 0x27, 0x33));
    const QRect nameArea(61, 0, width() - 113, height());
    setToolTip(m_info->name);
    if (m_info->failed) {
        painter.setPen(Qt::red);
        const QString text = m_info->state < 2 ? ZFileTransferPage::tr("传输失败")
                                               : ZFileTransferPage::transferStateText(m_info->state);
        if (nameArea.width() > 0)
            painter.drawText(nameArea, Qt::AlignCenter, text);
    } else {
        const int bar = int(qint64(width()) * qBound<qint64>(0, m_info->progress, 100) / 100);
        painter.fillRect(QRect(0, 0, bar, height()), QColor(0x44, 0x73, 0xAE));
        if (m_info->progress <= 0)
            m_info->percentText = ZFileTransferPage::tr("未开始");
        else if (m_info->progress < 100)
            m_info->percentText = ZFileTransferPage::tr("%1%").arg(m_info->progress);
        else
            m_info->percentText = ZFileTransferPage::tr("已完成");
        painter.setPen(Qt::white);
        if (nameArea.width() > 0) {
            const QFileInfo file(m_info->name);
            const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
            const QString base = m_info->name.left(m_info->name.size() - suffix.size());
            const int room = nameArea.width() - painter.fontMetrics().horizontalAdvance(suffix);
            painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(base, Qt::ElideRight, qMax(0, room)) + suffix);
        }
        const QRect percentArea(width() - 60, 0, 60, height());
        if (percentArea.left() > 0)
            painter.drawText(percentArea, Qt::AlignCenter,
                             painter.fontMetrics().elidedText(m_info->percentText, Qt::ElideRight, 60));
    }
    if (!m_info->thumbnail.isNull()) {
        const QPixmap scaled = m_info->thumbnail.scaled(48, height(), Qt::KeepAspectRatio, Qt::FastTransformation);
        painter.drawPixmap(5, qMax(0, (height() - scaled.height()) / 2), scaled);
    }
}
