#include "surfaces/mainwindow/zcoverframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

ZCoverFrame::ZCoverFrame(QWidget *parent, const QString &picture, const QColor &background, const QColor &bars)
    : QFrame(parent)
    , m_background(background)
    , m_bars(bars)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    m_picture = new QLabel(this);
    m_picture->setPixmap(QPixmap(picture));
    m_picture->setStyleSheet(QStringLiteral(".QLabel{background:transparent;}"));
    m_picture->setFixedSize(376, 376);
    m_button = new ZUILIB::ZToolButton(m_picture);
    m_button->setFocusPolicy(Qt::NoFocus);
    auto *inner = new QHBoxLayout(m_picture);
    inner->addWidget(m_button);
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(m_picture);
}

QRect ZCoverFrame::leftBar() const
{
    return QRect(0, (height() - 4) / 2, width() / 2 - 188, 4);
}

QRect ZCoverFrame::rightBar() const
{
    const int from = width() / 2 + 188;
    return QRect(from, (height() - 4) / 2, width() - from, 4);
}

void ZCoverFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.fillRect(leftBar(), m_bars);
    painter.fillRect(rightBar(), m_bars);
}

ZGlobalLockFrame::ZGlobalLockFrame(QWidget *parent)
    : ZCoverFrame(parent, QStringLiteral(":/Zorvane/Resources/img_globallockingbg.png"), QColor(0, 1, 20, 200),
                  QColor(0, 37, 68, 255))
{
    ZUILIB::setButtonImageFile(button(), QStringLiteral(":/Zorvane/Resources/btn_globallock_dis_nor_hot_pre.png"));
    button()->setFixedSize(80, 100);
}

ZStandbyMask::ZStandbyMask(QWidget *parent)
    : ZCoverFrame(parent, QStringLiteral(":/dialog/Resources/dialog/icon_standbybg.png"), QColor(0, 1, 20, 100),
                  QColor(19, 187, 246, 255))
{
    ZUILIB::ZToolButton *switchButton = button();
    const QImage strip = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_standytomian_dis_nor_hot_pre.png"));
    ZUILIB::setButtonImageWithLayout(
        switchButton, strip, ZUILIB::ImageDrawer(), [](QPainter &painter, const QString &text) {
            const QRect area = painter.viewport().adjusted(0, 70, 0, -1);
            painter.drawText(area, Qt::AlignCenter, text);
        });
    switchButton->setFixedSize(140, 118);
    switchButton->setText(tr("点击切为主端"));
}
