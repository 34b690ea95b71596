#include "zproglistoncanvasdlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "zprogramitem.h"
#include "zstageitem.h"
#include "zstagemanager.h"

ZProgListOnCanvasDlg::ZProgListOnCanvasDlg(QWidget *parent)
    : QWidget(parent)
    , rows(new QVBoxLayout(this))
{
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);
    setFocusPolicy(Qt::StrongFocus);
}

void ZProgListOnCanvasDlg::refresh()
{
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    if (!stage)
        return;
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (ZProgramItem *program : stage->programList()) {
        auto *row = new QLabel(program->getName(), this);
        row->setFixedHeight(30);
        rows->addWidget(row);
    }
}

int ZProgListOnCanvasDlg::rowCount() const
{
    return rows->count();
}

void ZProgListOnCanvasDlg::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    emit deleteDlg();
}
