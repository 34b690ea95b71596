#include "zaddprogramdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ZAddProgramDlg::ZAddProgramDlg(QWidget *parent)
    : ZDialogContentBase(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    auto *line = new QHBoxLayout();
    line->addWidget(m_label);
    line->addWidget(m_edit, 1);
    layout->addLayout(line);
    m_edit->setMaxLength(128);
    resize(360, 80);
}

ZAddProgramDlg::~ZAddProgramDlg() = default;

void ZAddProgramDlg::setLabelText(const QString &text)
{
    m_label->setText(text);
}

void ZAddProgramDlg::setParam(void *param)
{
    if (param)
        m_edit->setText(*static_cast<QString *>(param));
}

void ZAddProgramDlg::getParam(void *result)
{
    if (result)
        *static_cast<QString *>(result) = m_edit->text().trimmed();
}

bool ZAddProgramDlg::onOk()
{
    return !m_edit->text().trimmed().isEmpty();
}
