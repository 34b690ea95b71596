#include "surfaces/views/zproglistoncanvasdlg.h"

#include <QApplication>
#include <QVBoxLayout>

#include "model/show/zprogramitem.h"
#include "surfaces/views/zprogstatepanel.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"

ZProgListOnCanvasDlg::ZProgListOnCanvasDlg(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ZProgListOnCanvasDlg"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ZProgListOnCanvasDlg{background:#2a2a2b;}"));
    setFocusPolicy(Qt::StrongFocus);
}

void ZProgListOnCanvasDlg::updateProgList()
{
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    if (!stage)
        return;
    for (ZProgStatePanel *row : qAsConst(m_rows)) {
        m_layout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    for (ZProgramItem *program : stage->programList()) {
        auto *row = new ZProgStatePanel(program, this);
        m_layout->addWidget(row);
        m_rows.append(row);
        connect(row, &ZProgStatePanel::btnCurProgClicked, this, &ZProgListOnCanvasDlg::deleteDlg);
    }
}

void ZProgListOnCanvasDlg::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Focus moving to one of the rows keeps the popup
    if (!m_closesOnFocusOut)
        return;
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        return;
    emit deleteDlg();
}
