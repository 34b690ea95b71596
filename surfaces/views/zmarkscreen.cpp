#include "surfaces/views/zmarkscreen.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "base/core/ihostlink.h"
#include "surfaces/views/zsurfacesviewsinit.h"

#ifndef ZV_PRODUCT_VERSION
#define ZV_PRODUCT_VERSION ""
#endif

namespace zmarkscreen {

QString row(const QString &caption, const QString &value)
{
    return QStringLiteral("<font color = #bbbbbb>%1</font>").arg(caption)
        + QStringLiteral("<font color = #eeeeee>%1</font>").arg(value);
}

} // namespace zmarkscreen

ZMarkScreen::ZMarkScreen(QWidget *parent)
    : QSplashScreen(static_cast<QScreen *>(nullptr), QPixmap(), Qt::WindowStaysOnTopHint)
{
    if (parent)
        setParent(parent, windowFlags());
    resize(420, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_detailFrame = new QFrame(this);
    m_detailFrame->setObjectName(QStringLiteral("detailFrame"));
    m_detailFrame->setStyleSheet(QStringLiteral(
        "QFrame{background:#3c3d41; font-size:24px;}\nQFrame#detailFrame{border:2px solid #2687fe;}"));
    auto *rows = new QGridLayout(m_detailFrame);
    auto addRow = [this, rows](int at, const QString &name) {
        auto *icon = new QLabel(m_detailFrame);
        icon->setPixmap(QPixmap(QStringLiteral(":/display/Resources/display/icon_mark.png")));
        auto *text = new QLabel(m_detailFrame);
        text->setObjectName(name);
        text->setStyleSheet(QStringLiteral("margin-left:15px;"));
        text->setTextFormat(Qt::RichText);
        rows->addWidget(icon, at, 0);
        rows->addWidget(text, at, 1);
        return text;
    };
    m_version = addRow(0, QStringLiteral("label_version"));
    m_machine = addRow(1, QStringLiteral("label_machine"));
    m_ip = addRow(2, QStringLiteral("label_ip"));
    m_index = addRow(3, QStringLiteral("label_index"));
    layout->addWidget(m_detailFrame);
    m_detailFrame->hide();
}

ZMarkScreen::~ZMarkScreen() = default;

QString ZMarkScreen::productVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(ZV_PRODUCT_VERSION) : version;
}

void ZMarkScreen::setNumber(int number)
{
    m_logo = QPixmap(QStringLiteral(":/monitor/Resources/monitor/icon_biaoshilogo.png"));
    m_numberImage = QPixmap(QStringLiteral(":/monitor/Resources/monitor/icon_%1.png").arg(number));
    m_number = number;
}

void ZMarkScreen::setDetailMode(bool on)
{
    m_detail = on;
    m_detailFrame->setVisible(on);
    if (!on)
        return;
    ZConfiger *config = ZConfiger::instance();
    m_version->setText(zmarkscreen::row(tr("版本 : "), productVersion()));
    m_machine->setText(zmarkscreen::row(tr("设备名称 : "),
                                        config ? config->getConfigString(QStringLiteral("EquipmentName")) : QString()));
    m_ip->setText(zmarkscreen::row(tr("IP : "), hostLink()->ownData().address.toString()));
    m_index->setText(zmarkscreen::row(tr("屏幕 : "), QString::number(m_number)));
}

void ZMarkScreen::showAt(const QRect &geometry)
{
    setGeometry(geometry);
    show();
}

ZMarkScreen *ZMarkScreen::of(IMarkScreen *mark)
{
    return dynamic_cast<ZMarkScreen *>(mark);
}

void installMarkScreen()
{
    // The marker makes its panels here.
    installMarkScreenMaker([]() -> IMarkScreen * { return new ZMarkScreen(nullptr); });
}

void ZMarkScreen::mousePressEvent(QMouseEvent *)
{
}

QRect ZMarkScreen::fitted(const QSize &picture, const QRect &area)
{
    if (picture.isEmpty() || area.isEmpty())
        return QRect();
    QSize size = picture;
    if (size.width() > area.width() || size.height() > area.height()) {
        const double ratio = qMax(double(size.width()) / area.width(), double(size.height()) / area.height());
        size = QSize(int(size.width() / ratio), int(size.height() / ratio));
    }
    QRect place(QPoint(0, 0), size);
    place.moveCenter(area.center());
    return place;
}

void ZMarkScreen::paintEvent(QPaintEvent *event)
{
    if (m_detail) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor(57, 106, 164));
    painter.fillRect(rect().adjusted(4, 4, -4, -4), QColor(42, 46, 58));
    const QRect numberArea(4, 40, width() - 8, height() - 40 - 108);
    const QRect logoArea(4, height() - 108, width() - 8, 108);
    if (!m_numberImage.isNull())
        painter.drawPixmap(fitted(m_numberImage.size(), numberArea), m_numberImage);
    if (!m_logo.isNull())
        painter.drawPixmap(fitted(m_logo.size(), logoArea), m_logo);
    event->ignore();
}
