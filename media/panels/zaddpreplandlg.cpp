#include "zaddpreplandlg.h"

#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>

ZAddPrePlanDlg::ZAddPrePlanDlg(QWidget *parent) : ZAddProgramDlg(parent), m_insert(new QCheckBox(tr("插播"), this))
{
    layout()->addWidget(m_insert);
}

ZAddPrePlanDlg::~ZAddPrePlanDlg() = default;

void ZAddPrePlanDlg::getParam(void *result)
{
    if (!result)
        return;
    auto *out = static_cast<Result *>(result);
    out->name = nameEdit()->text().trimmed();
    out->insert = m_insert->isChecked();
}
