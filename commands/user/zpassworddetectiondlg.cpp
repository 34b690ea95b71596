#include "zpassworddetectiondlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "zconfiger.h"
#include "zframedialog.h"

ZPasswordDetectionDlg::ZPasswordDetectionDlg(QWidget *parent)
    : ZDialogContentBase(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("passwordEdit"));
    m_input->setEchoMode(QLineEdit::Password);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    layout->addWidget(new QLabel(tr("请输入密码："), this));
    layout->addWidget(m_input);
    layout->addWidget(m_error);
}

void ZPasswordDetectionDlg::onApply()
{
    if (ZConfiger::instance()->checkPassword(QStringLiteral("ZorvanePassword"), m_input->text())) {
        done(ZFrameDialog::Ok);
        return;
    }
    m_error->setText(tr("密码错误，请重新输入！"));
    m_input->selectAll();
}
