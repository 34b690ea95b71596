#include "zaddcapturemediadlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "zcapturedevices.h"
#include "zsystemutils.h"
#include "ztipdlg.h"

namespace zaddcapturemediadlg {
QString defaultText()
{
    return ZAddCaptureMediaDlg::tr("默认");
}

QComboBox *box(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

// Shows the text; a stored choice the box does not list (a device that is gone) is added first.
void chooseText(QComboBox *combo, const QString &text)
{
    if (text.isEmpty())
        return;
    if (combo->findText(text) < 0)
        combo->addItem(text);
    combo->setCurrentText(text);
}
} // namespace zaddcapturemediadlg

ZAddCaptureMediaDlg::ZAddCaptureMediaDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    using namespace zaddcapturemediadlg;
    auto *form = new QFormLayout(this);
    m_devices = box(this, "deviceBox");
    for (const QString &device : videoCaptureDevices() + enumDeckLinkDevices())
        m_devices->addItem(device.section(QStringLiteral("***"), 2), device);
    m_inputs = box(this, "cmbInput");
    m_colours = box(this, "cmbColor");
    m_sizes = box(this, "cmbResolusion");
    m_rates = box(this, "cmbFPS");
    m_audio = box(this, "audioBox");
    m_audio->addItem(tr("无"), QStringLiteral("NULL"));
    for (const QString &card : audioCaptureDevices())
        m_audio->addItem(card.section(QStringLiteral("***"), 2), card);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_name->setText(m_devices->currentText());
    onSelectedDevChanged(m_devices->currentIndex());
    connect(m_devices, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZAddCaptureMediaDlg::onSelectedDevChanged);
    connect(m_devices, &QComboBox::currentTextChanged, m_name, &QLineEdit::setText);
    // "默认" in one of size and rate leaves the choice of both to the device
    connect(m_sizes, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (text == defaultText())
            m_rates->setCurrentText(text);
    });
    connect(m_rates, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (text == defaultText())
            m_sizes->setCurrentText(text);
    });
    form->addRow(tr("设备:"), m_devices);
    form->addRow(tr("输入:"), m_inputs);
    form->addRow(tr("色彩:"), m_colours);
    form->addRow(tr("分辨率:"), m_sizes);
    form->addRow(tr("帧率:"), m_rates);
    form->addRow(tr("音频:"), m_audio);
    form->addRow(tr("名称:"), m_name);
    auto *settings = new QPushButton(tr("参数设置"), this);
    settings->setObjectName(QStringLiteral("btn_Sett"));
    settings->setMinimumWidth(95);
    settings->setStyleSheet(QStringLiteral("background:#257FED; color:white; border-radius: 5px;"));
    connect(settings, &QPushButton::clicked, this, &ZAddCaptureMediaDlg::onSetDevice);
    form->addRow(QString(), settings);
    // Eight rows: as high as the layout wants on this style
    setFixedSize(420, qMax(232, sizeHint().height()));
}

int ZAddCaptureMediaDlg::offeredRate(int frameInterval)
{
    if (frameInterval <= 0)
        return 0;
    const int rate = 10000000 / frameInterval;
    return rate > 0 && rate < 100 ? rate : 0;
}

void ZAddCaptureMediaDlg::onSelectedDevChanged(int index)
{
    if (index < -1)
        return;
    for (QComboBox *combo : {m_inputs, m_colours, m_sizes, m_rates}) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(zaddcapturemediadlg::defaultText());
    }
    const QStringList parts = m_devices->itemData(index).toString().split(QStringLiteral("***"));
    if (parts.size() != 3 || parts.at(0) != QLatin1String("Normal"))
        return;
    const QList<CaptureVideoFormat> formats = videoCaptureFormats(parts.at(1));
    const QSignalBlocker sizes(m_sizes);
    for (const CaptureVideoFormat &format : formats)
        m_sizes->addItem(QStringLiteral("%1*%2").arg(format.width).arg(format.height));
    // The rate of the largest size only
    if (!formats.isEmpty()) {
        if (const int rate = offeredRate(formats.first().frameInterval)) {
            const QSignalBlocker rates(m_rates);
            m_rates->addItem(QString::number(rate));
        }
    }
}

void ZAddCaptureMediaDlg::onSetDevice()
{
    // A V4L2 device by its node, so that two cards of one model stay apart
    const QStringList parts = m_devices->currentData().toString().split(QStringLiteral("***"));
    const QString device = parts.size() == 3 && parts.at(0) == QLatin1String("Normal") ? parts.at(1) : m_devices->currentText();
    if (showCaptureDeviceProperties(device, this) != 0)
        ZTipDlg::information(this, tr("采集卡"), tr("该采集卡不支持参数设置!"), ZTipDlg::Ok);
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
    // The item's own choices: input, colour, size and rate
    const QStringList chosen = edit->description.split(QLatin1Char(','));
    if (chosen.size() == 4) {
        QComboBox *const boxes[] = {m_inputs, m_colours, m_sizes, m_rates};
        for (int i = 0; i < 4; ++i)
            zaddcapturemediadlg::chooseText(boxes[i], chosen.at(i));
    }
    m_name->setText(edit->name);
}

void ZAddCaptureMediaDlg::getParam(void *result)
{
    auto *texts = static_cast<QStringList *>(result);
    if (!texts)
        return;
    const QString fallback = zaddcapturemediadlg::defaultText();
    const auto value = [&fallback](const QComboBox *combo) {
        return combo->currentText() == fallback ? QString() : combo->currentText();
    };
    const QString options = QStringLiteral("video_size=%1&pixel_format=&framerate=%2").arg(value(m_sizes), value(m_rates));
    const QString description = QStringList{m_inputs->currentText(), m_colours->currentText(), m_sizes->currentText(),
                                            m_rates->currentText()}
                                    .join(QLatin1Char(','));
    const QString name = m_name->text().trimmed().isEmpty() ? m_devices->currentText() : m_name->text();
    *texts = QStringList{name, m_devices->currentData().toString(), m_audio->currentData().toString(), options, description};
}
