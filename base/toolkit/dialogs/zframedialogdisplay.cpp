#include "base/toolkit/dialogs/zframedialogdisplay.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

ZFrameDialogDisplay::ZFrameDialogDisplay(QWidget *parent)
    : ZFrameDialog(parent)
{
}

ZFrameDialogDisplay::ZFrameDialogDisplay(const QString &title, ZDialogContentBase *content, StandardButtons buttons,
                                         QWidget *parent, bool resizable)
    : ZFrameDialog(title, content, buttons, parent, resizable)
{
    setObjectName(QStringLiteral("ZFrameDialogDisplay"));
    setFrameMargin(0, 0, 0, 0);
    ui->header->setAutoFillBackground(true);
    ui->header->setAttribute(Qt::WA_TranslucentBackground, false);
    ui->header->setFixedHeight(63);
    ui->header->setStyleSheet(QStringLiteral("QFrame#header{background:#ffffff;}"));
    ZUILIB::setButtonImage(ui->close,
                           ZUILIB::sharedImage(QStringLiteral(":/display/Resources/display/btn_touchclose_dis_nor_hot_pre.png")));
    ui->close->setFixedSize(52, 52);
    setTitleStyle(QStringLiteral("font-size:24px; color:#333333; margin-left:15px;"));
}

void ZFrameDialogDisplay::paintEvent(QPaintEvent *)
{
}
