#include "surfaces/effectpanels/zpiccolordlg.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

ZPicColorDlg::ZPicColorDlg(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.006);
    setMouseTracking(true);
    // The desktop of the parent's screen (an X screen of its own is a desktop of its own)
    QScreen *home = parent ? parent->screen() : QGuiApplication::primaryScreen();
    QRect desktop;
    for (QScreen *screen : home ? home->virtualSiblings() : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    if (home && windowHandle() == nullptr)
        create();
    if (home && windowHandle())
        windowHandle()->setScreen(home);
    setGeometry(desktop);
}

void ZPicColorDlg::setPipetteCursor(QWidget *widget)
{
    const QPixmap pipette(QStringLiteral(":/settingPanel/Resources/settingPanel/icon_xiguan.png"));
    widget->setCursor(QCursor(pipette, pipette.width() / 2, pipette.height() / 2));
}

QPixmap ZPicColorDlg::grabDesktop(QScreen *screen, const QRect &area)
{
    QPixmap picture(area.size());
    picture.fill(Qt::black);
    if (!screen || area.isEmpty())
        return picture;
    QPainter painter(&picture);
    // Each screen is read in its own coordinates
    for (QScreen *sibling : screen->virtualSiblings()) {
        const QRect part = sibling->geometry().intersected(area);
        if (part.isEmpty())
            continue;
        const QPoint inScreen = part.topLeft() - sibling->geometry().topLeft();
        painter.drawPixmap(part.topLeft() - area.topLeft(),
                           sibling->grabWindow(0, inScreen.x(), inScreen.y(), part.width(), part.height()));
    }
    return picture;
}

void ZPicColorDlg::showEvent(QShowEvent *event)
{
    // Before the window maps: the picture is of the desktop under it
    m_picture = grabDesktop(screen(), geometry());
    QDialog::showEvent(event);
}

void ZPicColorDlg::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    QDialog::paintEvent(event);
}

void ZPicColorDlg::mouseMoveEvent(QMouseEvent *event)
{
    setPipetteCursor(this);
    QDialog::mouseMoveEvent(event);
}

void ZPicColorDlg::mousePressEvent(QMouseEvent *event)
{
    const QPoint tip = event->globalPos() + QPoint(-10, 10);
    close();
    emit curPointColor(tip);
    unsetCursor();
}
