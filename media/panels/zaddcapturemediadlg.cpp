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

void ZAddCaptureMediaDlg::setParam(void *param)
{
    const auto *edit = static_cast<const EditParam *>(param);
    if (!edit || edit->mode != 1)
        return;
    int index = m_devices->findData(edit->deviceText);
    if (index < 0 && !edit->deviceText.isEmpty()) {
        m_devices->addItem(edit->deviceText.section(QStringLiteral("***"), 2), edit->deviceText);
        index = m_devices->count() - 1;
    }
    if (index >= 0)
        m_devices->setCurrentIndex(index);
    m_name->setText(edit->name);
}

void ZAddCaptureMediaDlg::getParam(void *result)
{
    if (auto *texts = static_cast<QStringList *>(result))
        *texts = QStringList{m_name->text(), m_devices->currentData().toString(), QString(), QString(), QString()};
}
