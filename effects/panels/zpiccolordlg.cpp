#include "zpiccolordlg.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

ZPicColorDlg::ZPicColorDlg(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.006);
    setMouseTracking(true);
    QRect desktop;
    for (QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    setGeometry(desktop);
}

void ZPicColorDlg::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(QCursor(QPixmap(QStringLiteral(":/settingPanel/Resources/settingPanel/icon_xiguan.png")), 0, 0));
    QDialog::mouseMoveEvent(event);
}

void ZPicColorDlg::mousePressEvent(QMouseEvent *event)
{
    const QPoint tip = event->globalPos() + QPoint(-10, 10);
    close();
    emit curPointColor(tip);
    unsetCursor();
}
