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
    m_audio = new QComboBox(this);
    m_audio->setObjectName(QStringLiteral("audioBox"));
    m_audio->addItem(tr("无"), QStringLiteral("NULL"));
    for (const QString &card : audioCaptureDevices())
        m_audio->addItem(card.section(QStringLiteral("***"), 2), card);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_name->setText(m_devices->currentText());
    connect(m_devices, &QComboBox::currentTextChanged, m_name, &QLineEdit::setText);
    form->addRow(tr("设备:"), m_devices);
    form->addRow(tr("音频:"), m_audio);
    form->addRow(tr("名称:"), m_name);
    setFixedSize(420, 124);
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
    int audio = m_audio->findData(edit->audioText.isEmpty() ? QStringLiteral("NULL") : edit->audioText);
    if (audio < 0) {
        m_audio->addItem(edit->audioText.section(QStringLiteral("***"), 2), edit->audioText);
        audio = m_audio->count() - 1;
    }
    m_audio->setCurrentIndex(audio);
    m_options = edit->options;
    m_description = edit->description;
    m_name->setText(edit->name);
}

void ZAddCaptureMediaDlg::getParam(void *result)
{
    if (auto *texts = static_cast<QStringList *>(result))
        *texts = QStringList{m_name->text(), m_devices->currentData().toString(), m_audio->currentData().toString(),
                             m_options, m_description};
}
