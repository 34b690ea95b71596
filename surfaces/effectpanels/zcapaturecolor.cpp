#include "surfaces/effectpanels/zcapaturecolor.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "surfaces/effectpanels/zpiccolordlg.h"

ZCapatureColor::ZCapatureColor() : QDialog(nullptr)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.006);
    setMouseTracking(true);
}

void ZCapatureColor::showOnScreen(const QRect &area, QScreen *screen)
{
    m_screen = screen;
    setCursor(Qt::CrossCursor);
    setGeometry(area);
    // Without a compositor the window is opaque: the picture is taken of the desktop before it
    // shows, and painted by it
    grabArea();
    setFocus();
    show();
    activateWindow();
}

void ZCapatureColor::grabArea()
{
    m_picture = ZPicColorDlg::grabDesktop(m_screen ? m_screen.data() : QGuiApplication::primaryScreen(), geometry());
    m_pending = false;
}

void ZCapatureColor::paintEvent(QPaintEvent *event)
{
    if (m_pending)
        grabArea();
    // What the screen showed, so the operator keeps seeing it through an opaque window
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
    QDialog::paintEvent(event);
}

void ZCapatureColor::mouseMoveEvent(QMouseEvent *event)
{
    ZPicColorDlg::setPipetteCursor(this);
    QDialog::mouseMoveEvent(event);
}

void ZCapatureColor::mousePressEvent(QMouseEvent *event)
{
    const QPoint tip = event->pos() + QPoint(-10, 10);
    const QImage image = m_picture.toImage();
    // A pixel off the picture reads as 0
    const QColor colour = image.valid(tip) ? QColor(image.pixel(tip)) : QColor(Qt::black);
    emit curPointColor(colour.name());
    unsetCursor();
    setCursor(Qt::ArrowCursor);
    deleteLater();
}
