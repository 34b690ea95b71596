#include "surfaces/views/zpushbutton.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "base/core/zmsgengine.h"
#include "surfaces/views/zproglistoncanvasdlg.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zutility.h"
#include "base/core/zmessageids.h"

ZPushButton::ZPushButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ZPushButton::onBtnClicked);
    ZMsgEngine::instance()->subscribe(this, ZMsg::StageProgramChanged);
    ZMsgEngine::instance()->subscribe(this, ZMsg::WorkModeSwitched);
}

ZPushButton::~ZPushButton()
{
    if (progListDlg)
        progListDlg->deleteLater();
}

void ZPushButton::setProgListDlg(ZProgListOnCanvasDlg *dialog)
{
    if (progListDlg)
        disconnect(progListDlg, &ZProgListOnCanvasDlg::deleteDlg, this, &ZPushButton::hideProgListDlg);
    progListDlg = dialog;
    // One connection for the popup's life, not one more per opening
    if (dialog)
        connect(dialog, &ZProgListOnCanvasDlg::deleteDlg, this, &ZPushButton::hideProgListDlg);
}

void ZPushButton::onBtnClicked()
{
    if (!progListDlg)
        return;
    if (progListDlg->isVisible()) {
        progListDlg->hide();
        return;
    }
    progListDlg->updateProgList();
    int n = 0;
    if (ZStageItem *stage = ZStageManager::instance()->currentStage())
        n = qMin(stage->programList().size(), 7);
    progListDlg->resize(375, n * 31 + 1);
    const int anchorHeight = anchorWidget ? anchorWidget->height() : 0;
    QPoint place(1, anchorHeight + 4 - n * 24);
    // A popup window is placed on the screen, at the same place over its parent
    if (progListDlg->isWindow() && progListDlg->parentWidget())
        place = progListDlg->parentWidget()->mapToGlobal(place);
    progListDlg->move(place);
    progListDlg->show();
    progListDlg->raise();
    progListDlg->setFocus();
}

void ZPushButton::hideProgListDlg()
{
    if (progListDlg && !hasFocus())
        progListDlg->hide();
}

void ZPushButton::customEvent(QEvent *event)
{
    const int type = int(event->type());
    if (type != ZMsg::WorkModeSwitched && type != ZMsg::StageProgramChanged)
        return;
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    if (!stage || !progListDlg)
        return;
    ZProgramItem *program = stage->mainProgram();
    if (!program || !ZSafeObjectRegistry::instance()->isAlive(program) || !nameLabel)
        return;
    nameLabel->setText(truncateTextBytes(program->getName(), 16));
    nameLabel->setToolTip(program->getName());
}

void ZPushButton::paintEvent(QPaintEvent *)
{
    if (!painter)
        return;
    QPainter p(this);
    painter(p, ZUILIB::ZToolButton::stateWordOf(this, hovered));
}

void ZPushButton::enterEvent(QEvent *)
{
    hovered = true;
    update();
}

void ZPushButton::leaveEvent(QEvent *)
{
    hovered = false;
    update();
}

void ZPushButton::focusOutEvent(QFocusEvent *)
{
}
