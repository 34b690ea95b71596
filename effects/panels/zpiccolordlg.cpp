#include "zpiccolordlg.h"

#include <QGuiApplication>
#include <QMouseEvent>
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
