#include "zaddcapturemediadlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "zcapturedevices.h"

ZAddCaptureMediaDlg::ZAddCaptureMediaDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    auto *form = new QFormLayout(this);
    m_devices = new QComboBox(this);
    m_devices->setObjectName(QStringLiteral("deviceBox"));
    for (const QString &device : videoCaptureDevices() + enumDeckLinkDevices())
        m_devices->addItem(device.section(QStringLiteral("***"), 2), device);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_name->setText(m_devices->currentText());
    connect(m_devices, &QComboBox::currentTextChanged, m_name, &QLineEdit::setText);
    form->addRow(tr("设备:"), m_devices);
    form->addRow(tr("名称:"), m_name);
    setFixedSize(420, 90);
}

void ZAddCaptureMediaDlg::getParam(void *result)
{
    if (auto *texts = static_cast<QStringList *>(result))
        *texts = QStringList{m_name->text(), m_devices->currentData().toString(), QString(), QString(), QString()};
}
