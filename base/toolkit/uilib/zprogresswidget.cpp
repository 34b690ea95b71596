#include "base/toolkit/uilib/zprogresswidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace ZUILIB {

namespace {

QString progressPicture(const char *name)
{
    return QStringLiteral(":/ProgressWidgetItem/Resources/PlayProgressItem/") + QLatin1String(name);
}

} // namespace

ZProgressWidget::ZProgressWidget(const ProgressInfo &value, QWidget *parent, int mode)
    : QWidget(parent)
    , markerPixmap(progressPicture("icon_bofangjiedian.png"))
{
    playButton = new ZToolButton(this);
    setButtonImage(playButton, sharedImage(progressPicture("btn_bofang_dis_nor_hot_press.png")));
    connect(playButton, &QAbstractButton::clicked, this, &ZProgressWidget::on_btn_Contrl_Clicked);
    if (value.kind == 1) {
        unfoldButton = new ZToolButton(this);
        unfoldButton->setFixedSize(18, 18);
        setButtonImage(unfoldButton, sharedImage(progressPicture("btn_openlist_dis_nor_hot_pre.png")));
        connect(unfoldButton, &QAbstractButton::clicked, this, &ZProgressWidget::on_btn_Contrl_Unfold);
        playButton->hide();
        playButtonCover = new QLabel(this);
        playButtonCover->setStyleSheet(QStringLiteral("background:#1d1d1d"));
    }
    playButton->setEnabled(value.seekable || value.kind == 2);
    info = value;
    if (info.disabled)
        setEnabled(false);
    maxTime = displayedLength(info);
    countMode = mode;
    setMinimumHeight(32);
    setMouseTracking(true);
}

QString ZProgressWidget::timeText(qint64 ms)
{
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms % 3600000 / 60000;
    const qint64 seconds = ms % 60000 / 1000;
    const qint64 millis = ms % 1000;
    return QString::asprintf(hours > 100 ? "%03d:%02d:%02d:%03d" : "%02d:%02d:%02d:%03d", int(hours), int(minutes),
                             int(seconds), int(millis));
}

qint64 ZProgressWidget::displayedLength(const ProgressInfo &value)
{
    if ((value.loop || value.repeatCount > 0) && value.kind != 2)
        return qint64(value.totalTime);
    return qint64(value.duration);
}

void ZProgressWidget::refresh()
{
    playButton->setEnabled(info.seekable || info.kind == 2);
    update();
}

void ZProgressWidget::updateFromState(const ProgressInfo &value)
{
    info = value;
    maxTime = displayedLength(info);
    refresh();
}

void ZProgressWidget::setPosition(quint64 position)
{
    if (dragging || qint64(position) == info.position)
        return;
    info.position = qMin(qint64(position), maxTime);
    refresh();
}

void ZProgressWidget::setPlayState(bool value)
{
    if (value == playing)
        return;
    playing = value;
    setButtonImage(playButton, sharedImage(progressPicture(playing ? "btn_stop_dis_nor_hot_press.png"
                                                                   : "btn_bofang_dis_nor_hot_press.png")));
    refresh();
}

void ZProgressWidget::setName(const QString &name)
{
    if (name == info.name)
        return;
    info.name = name;
    refresh();
}

void ZProgressWidget::setNameColor(const QColor &color)
{
    if (color == info.color)
        return;
    info.color = color;
    refresh();
}

void ZProgressWidget::setFramed(bool framed)
{
    if (framed == info.framed)
        return;
    info.framed = framed;
    refresh();
}

void ZProgressWidget::setCountMode(int mode)
{
    countMode = mode;
    refresh();
}

void ZProgressWidget::setPlayButtonEnabled(bool enabled)
{
    playButton->setEnabled(enabled);
}

void ZProgressWidget::setUnfolded(bool value)
{
    if (!unfoldButton)
        return;
    unfolded = value;
    setButtonImage(unfoldButton, sharedImage(progressPicture(unfolded ? "btn_closelist_dis_nor_hot_pre.png"
                                                                      : "btn_openlist_dis_nor_hot_pre.png")));
}

void ZProgressWidget::on_btn_Contrl_Clicked(bool)
{
    emit playCtrlBtnClicked(!playing);
}

void ZProgressWidget::on_btn_Contrl_Unfold(bool)
{
    unfolded = !unfolded;
    if (unfoldButton)
        setButtonImage(unfoldButton, sharedImage(progressPicture(unfolded ? "btn_closelist_dis_nor_hot_pre.png"
                                                                          : "btn_openlist_dis_nor_hot_pre.png")));
    emit unfoldBtnClicked(unfolded);
}

QColor ZProgressWidget::lineColor() const
{
    const qint32 left = qint32(maxTime - info.position);
    if (left < warnTime)
        return QColor("#B9535A");
    if (left < 3 * warnTime)
        return QColor("#BC8E36");
    return QColor("#379D9D");
}

qint64 ZProgressWidget::positionAt(int x) const
{
    // No bar width or no length: the position stays at the start
    if (barWidth <= 0 || maxTime <= 0)
        return 0;
    const double offset = qMax(0, x - barRect.left());
    return qMin(qint64(offset / barWidth * double(maxTime)), maxTime);
}

QString ZProgressWidget::toolTipAt(int x) const
{
    QString text = tr("位置: ") + timeText(positionAt(x)) + tr("\n名称: ") + info.name + tr("\n时长: ") + timeText(maxTime);
    if (info.kind == 0 || info.kind == 1)
        text += tr("\n循环: ") + (info.loop ? tr("是") : tr("否"));
    return text;
}

void ZProgressWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        dragging = false;
        return;
    }
    const QPoint pos = event->pos();
    if (!info.seekable || !(barRect.contains(pos) || knobRect.contains(pos)))
        return;
    if (maxTime <= 0 || barWidth <= 0)
        return;
    lastPoint = pos;
    const bool onTrack = barRect.contains(pos) && pos.y() >= barRect.bottom() - 5;
    const bool onKnob = knobRect.adjusted(-3, -3, 3, 0).contains(pos);
    if (onTrack || onKnob) {
        dragging = true;
        info.position = positionAt(pos.x());
        update();
    }
}

void ZProgressWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    if (pos.x() > barRect.right())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), toolTipAt(pos.x()), this);
    if (!dragging)
        return;
    if ((pos - lastPoint).manhattanLength() <= 3)
        return;
    if (info.seekable) {
        info.position = positionAt(pos.x());
        lastPoint = pos;
        refresh();
    }
}

void ZProgressWidget::mouseReleaseEvent(QMouseEvent *)
{
    if (!dragging)
        return;
    dragging = false;
    if (info.seekable) {
        playButton->setEnabled(true);
        update();
        seeking = true;
        emit setCurPlayTime(int(info.position));
    }
}

void ZProgressWidget::leaveEvent(QEvent *)
{
    QToolTip::hideText();
}

void ZProgressWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    barWidth = width() - info.rightReserve - 35;
    barHeight = height();
    barRect = QRect(0, 0, barWidth, barHeight);
    playButton->setGeometry(width() - 32, (barHeight - 32) / 2, 32, 32);
    if (unfoldButton) {
        unfoldButton->setGeometry(info.leftOffset + 2, (barHeight - 23) / 2, 16, 23);
        playButtonCover->setGeometry(playButton->geometry());
    }
}

void ZProgressWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(backgroundColor);
    p.setBrush(backgroundColor);
    p.drawRect(barRect);
    p.fillRect(QRect(0, barHeight - 4, barWidth, 4), QColor("#666666"));
    const bool hasLength = maxTime > 0 && barWidth > 0;
    if (info.position != 0 && hasLength) {
        const int end = int(double(info.position) * barWidth / double(maxTime));
        p.fillRect(QRect(0, barHeight - 4, end, 4), lineColor());
    }

    p.setPen(info.color);
    const int nameWidth = int(barWidth * 0.4166666666666667);
    const QString name = p.fontMetrics().elidedText(info.name, Qt::ElideRight, nameWidth);
    p.drawText(QRect(info.leftOffset + info.iconWidth + 28, 0, nameWidth, barHeight), Qt::AlignLeft | Qt::AlignVCenter,
               name);

    QFont small = p.font();
    small.setPixelSize(10);
    p.setFont(small);
    const QFontMetrics metrics(small);
    auto rightAligned = [&](const QString &text, const QColor &colour, int y, int h) {
        p.setPen(colour);
        const int w = metrics.horizontalAdvance(text);
        p.drawText(QRect(barWidth - w - 6, y, w, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    const QString elapsed = timeText(info.position);
    const QString remaining = timeText(maxTime - info.position);
    if (countMode == 0) {
        rightAligned(elapsed, Qt::white, 2, barHeight / 2);
        rightAligned(remaining, QColor(235, 214, 109), barHeight / 2 - 2, barHeight / 2);
    } else if (countMode == 1) {
        rightAligned(elapsed, Qt::white, 0, barHeight);
    } else if (countMode == 2) {
        rightAligned(remaining, Qt::white, 0, barHeight);
    }

    if (info.icon && !info.icon->isNull()) {
        const QPixmap scaled = info.icon->scaled(info.iconWidth, info.iconHeight, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation);
        p.drawPixmap(info.leftOffset + 20, 0, scaled);
    }

    if (info.seekable) {
        int x = hasLength ? int(double(info.position) * barWidth / double(maxTime)) - 7 : -7;
        x = qMax(x, barRect.left());
        knobRect = QRect(x, barHeight - 32, 7, 32);
        p.fillRect(knobRect, QColor(247, 247, 247, 178));
    }

    if (info.repeatCount > 1) {
        for (int i = 1; i < info.repeatCount; ++i) {
            const int x = int(float(barWidth) / float(info.repeatCount) * float(i) - float(markerPixmap.width()) / 2);
            p.drawPixmap(x, height() - markerPixmap.height() - 2, markerPixmap);
        }
    }

    if (info.kind != 2 && info.framed) {
        p.setPen(QPen(QColor("#2687FE"), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(barRect.adjusted(0, 0, -1, -1));
    }
}

} // namespace ZUILIB
