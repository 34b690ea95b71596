#include "kinds/items/device/zaddcapturemediadlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "base/common/zsystemutils.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace zaddcapturemediadlg {

const QString Separator = QStringLiteral("***");

QString defaultText()
{
    return ZAddCaptureMediaDlg::tr("默认");
}

QString noAudioText()
{
    return ZAddCaptureMediaDlg::tr("空");
}

// One row: a label and its control, 22 high.
void addRow(QVBoxLayout *rows, QWidget *parent, const QString &text, QWidget *control)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(1);
    auto *label = new QLabel(text, parent);
    label->setMinimumSize(80, 22);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(150, 154, 166);"));
    row->addWidget(label);
    if (control) {
        control->setFixedHeight(22);
        row->addWidget(control, 1);
    }
    rows->addLayout(row);
}

QComboBox *comboBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The texts of a set in the order given first, then the rest sorted.
QStringList ordered(const QSet<QString> &set, const QStringList &order)
{
    QStringList texts;
    for (const QString &text : order) {
        if (set.contains(text) && !texts.contains(text))
            texts << text;
    }
    QStringList rest;
    for (const QString &text : set) {
        if (!texts.contains(text))
            rest << text;
    }
    std::sort(rest.begin(), rest.end());
    return texts + rest;
}

// Sets a box to a text with its signals blocked.
void setQuietly(QComboBox *box, const QString &text)
{
    const QSignalBlocker blocker(box);
    box->setCurrentText(text);
}

} // namespace zaddcapturemediadlg

ZAddCaptureMediaDlg::ZAddCaptureMediaDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    using namespace zaddcapturemediadlg;
    setObjectName(QStringLiteral("ZAddCaptureMediaDlg"));
    resize(434, 234);
    setStyleSheet(QStringLiteral("color: white;"));
    auto *rows = new QVBoxLayout(this);
    rows->setSpacing(6);
    rows->setContentsMargins(0, 0, 0, 0);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("editName"));
    m_device = comboBox(this, "cmbDevice");
    m_input = comboBox(this, "cmbInput");
    m_color = comboBox(this, "cmbColor");
    m_resolution = comboBox(this, "cmbResolusion");
    m_fps = comboBox(this, "cmbFPS");
    m_audio = comboBox(this, "cmbAudio");
    addRow(rows, this, tr("名称  "), m_name);
    addRow(rows, this, tr("设备  "), m_device);
    addRow(rows, this, tr("输入  "), m_input);
    addRow(rows, this, tr("色彩  "), m_color);
    addRow(rows, this, tr("分辨率  "), m_resolution);
    addRow(rows, this, tr("帧率  "), m_fps);
    addRow(rows, this, tr("音频"), m_audio);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(1);
    auto *empty = new QLabel(this);
    empty->setMinimumSize(80, 22);
    buttonRow->addWidget(empty);
    m_settings = new QPushButton(tr("参数设置"), this);
    m_settings->setObjectName(QStringLiteral("btn_Sett"));
    m_settings->setMinimumWidth(95);
    m_settings->setFixedHeight(22);
    m_settings->setStyleSheet(QStringLiteral("background:#257FED; color:white; border-radius: 5px;"));
    buttonRow->addWidget(m_settings);
    buttonRow->addStretch(1);
    rows->addLayout(buttonRow);

    m_videoDevices = videoInputDevices();
    for (const st_VideoInputDevStru &device : m_videoDevices)
        m_device->addItem(device.friendlyName);
    enumDeckLinkDevices(m_deckLinkDevices);
    for (const st_DeckLinkDevStru &device : m_deckLinkDevices)
        m_device->addItem(device.name);
    m_audioDevices = audioInputDevices();
    m_audio->addItem(noAudioText());
    for (const st_AudioInputDevStru &device : m_audioDevices)
        m_audio->addItem(device.friendlyName);
    if (!m_videoDevices.isEmpty())
        m_name->setText(m_videoDevices.first().friendlyName);
    onSelectedDevChanged(0);
    connect(m_device, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZAddCaptureMediaDlg::onSelectedDevChanged);
    connect(m_fps, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this, &ZAddCaptureMediaDlg::onFpsIndexChanged);
    connect(m_resolution, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &ZAddCaptureMediaDlg::onResolusionIndexChanged);
    connect(m_color, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &ZAddCaptureMediaDlg::onColorIndexChanged);
    connect(m_settings, &QPushButton::clicked, this, &ZAddCaptureMediaDlg::onSetDevice);
}

int ZAddCaptureMediaDlg::offeredRate(int frameInterval)
{
    if (frameInterval <= 0)
        return 0;
    const int rate = 10000000 / frameInterval;
    return rate > 0 && rate < 100 ? rate : 0;
}

const st_DeckLinkDevStru *ZAddCaptureMediaDlg::deckLinkAt(int index) const
{
    const int deckLink = index - m_videoDevices.size();
    return index >= 0 && deckLink >= 0 && deckLink < m_deckLinkDevices.size() ? &m_deckLinkDevices.at(deckLink) : nullptr;
}

void ZAddCaptureMediaDlg::onSelectedDevChanged(int index)
{
    using namespace zaddcapturemediadlg;
    if (index < 0)
        return;
    {
        const QSignalBlocker sizes(m_resolution);
        const QSignalBlocker rates(m_fps);
        for (QComboBox *box : {m_input, m_color, m_resolution, m_fps, m_audio})
            box->clear();
        m_audio->addItem(noAudioText());
    }
    m_name->setText(m_device->currentText());
    m_videoDevices = videoInputDevices();
    const int current = m_device->currentIndex();
    if (current >= 0 && current < m_videoDevices.size()) {
        const st_VideoInputDevStru &device = m_videoDevices.at(current);
        for (QComboBox *box : {m_input, m_color, m_fps, m_resolution})
            box->addItem(defaultText());
        for (const st_VideoFormatStru &format : device.formats) {
            if (format.width != 0)
                m_resolution->addItem(QStringLiteral("%1*%2").arg(format.width).arg(format.height));
        }
        // The largest size's rate only; an interval of 0 offers none
        if (const int rate = offeredRate(device.formats[0].frameInterval))
            m_fps->addItem(QString::number(rate));
        for (const st_AudioInputDevStru &audio : m_audioDevices)
            m_audio->addItem(audio.friendlyName);
    } else if (const st_DeckLinkDevStru *deckLink = deckLinkAt(current)) {
        for (QComboBox *box : {m_color, m_fps, m_resolution})
            box->addItem(defaultText());
        for (const st_DeckLinkDevStru &other : m_deckLinkDevices)
            m_audio->addItem(other.name);
        QStringList rates;
        QStringList sizes;
        for (const st_DeckLinkModeStru &mode : deckLink->modes) {
            rates << mode.frameRate;
            sizes << mode.resolution;
        }
        const QSignalBlocker sizeSignals(m_resolution);
        const QSignalBlocker rateSignals(m_fps);
        QStringList connections;
        for (int bit = 1; bit <= 32; bit <<= 1)
            connections << deckLinkConnectionName(bit);
        m_input->addItems(ordered(deckLink->inputs, connections));
        m_color->addItems(ordered(deckLink->colorFormats, deckLinkColorFormats()));
        m_resolution->addItems(ordered(deckLink->resolutions, sizes));
        m_fps->addItems(ordered(deckLink->frameRates, rates));
    }
    updateButtons();
}

void ZAddCaptureMediaDlg::onFpsIndexChanged(const QString &text)
{
    using namespace zaddcapturemediadlg;
    if (text == defaultText()) {
        setQuietly(m_resolution, defaultText());
        return;
    }
    const st_DeckLinkDevStru *deckLink = deckLinkAt(m_device->currentIndex());
    if (!deckLink)
        return;
    QStringList sizes;
    for (const st_DeckLinkModeStru &mode : deckLink->modes) {
        if (mode.frameRate == text)
            sizes << mode.resolution;
    }
    if (!sizes.isEmpty() && !sizes.contains(m_resolution->currentText()))
        setQuietly(m_resolution, sizes.first());
}

void ZAddCaptureMediaDlg::onResolusionIndexChanged(const QString &text)
{
    using namespace zaddcapturemediadlg;
    if (text == defaultText()) {
        setQuietly(m_fps, defaultText());
        return;
    }
    const st_DeckLinkDevStru *deckLink = deckLinkAt(m_device->currentIndex());
    if (!deckLink)
        return;
    QStringList rates;
    for (const st_DeckLinkModeStru &mode : deckLink->modes) {
        if (mode.resolution == text)
            rates << mode.frameRate;
    }
    if (!rates.isEmpty() && !rates.contains(m_fps->currentText()))
        setQuietly(m_fps, rates.first());
}

void ZAddCaptureMediaDlg::onColorIndexChanged(const QString &)
{
}

void ZAddCaptureMediaDlg::onSetDevice()
{
    if (showCaptureDeviceProperties(m_device->currentText(), window()) != 0)
        ZTipDlg::information(this, tr("采集卡"), tr("该采集卡不支持参数设置!"), ZFrameDialog::Ok);
}

void ZAddCaptureMediaDlg::showEvent(QShowEvent *event)
{
    ZDialogContentBase::showEvent(event);
    updateButtons();
}

void ZAddCaptureMediaDlg::updateButtons()
{
    if (m_device->currentIndex() >= 0)
        updateButtonMask(ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel));
    else
        updateButtonMask(ZFrameDialog::Cancel);
}

void ZAddCaptureMediaDlg::setParam(void *param)
{
    using namespace zaddcapturemediadlg;
    const auto *edit = static_cast<const st_CaptureDevEditStru *>(param);
    if (!edit)
        return;
    const QStringList formats = edit->formats.split(QLatin1Char(','));
    const QString kind = edit->deviceParts.value(0);
    int devicePosition = -1;
    int audioPosition = -1;
    if (kind == QLatin1String("Normal")) {
        for (int i = 0; i < m_videoDevices.size() && devicePosition < 0; ++i) {
            if (m_videoDevices.at(i).displayName == edit->deviceParts.value(1))
                devicePosition = i;
        }
        for (int i = 0; i < m_audioDevices.size() && audioPosition < 0; ++i) {
            if (m_audioDevices.at(i).displayName == edit->deviceParts.value(2))
                audioPosition = i;
        }
    } else if (kind == QLatin1String("BlackMagic")) {
        for (int i = 0; i < m_deckLinkDevices.size() && devicePosition < 0; ++i) {
            if (m_deckLinkDevices.at(i).name == edit->deviceParts.value(1))
                devicePosition = m_videoDevices.size() + i;
        }
        for (int i = 0; i < m_deckLinkDevices.size() && audioPosition < 0; ++i) {
            if (m_deckLinkDevices.at(i).name == edit->deviceParts.value(2))
                audioPosition = i;
        }
    }
    if (edit->mode != 1)
        return;
    if (devicePosition < m_device->count())
        m_device->setCurrentIndex(devicePosition);
    m_device->setEnabled(false);
    m_name->setText(edit->name);
    if (formats.size() == 4) {
        QComboBox *const boxes[] = {m_input, m_color, m_resolution, m_fps};
        for (int i = 0; i < 4; ++i) {
            const int found = boxes[i]->findText(formats.at(i));
            if (found >= 0)
                boxes[i]->setCurrentIndex(found);
        }
    }
    if (deckLinkAt(m_device->currentIndex()))
        m_audio->setCurrentText(audioPosition < 0 ? noAudioText() : m_device->currentText());
    else
        m_audio->setCurrentText(audioPosition < 0 ? noAudioText() : m_audioDevices.at(audioPosition).friendlyName);
    updateButtons();
}

void ZAddCaptureMediaDlg::getParam(void *result)
{
    using namespace zaddcapturemediadlg;
    auto *texts = static_cast<st_CaptureDevResultStru *>(result);
    if (!texts)
        return;
    texts->name = m_name->text().trimmed().isEmpty() ? m_device->currentText() : m_name->text();
    QString rate = m_fps->currentText();
    const QString input = m_input->currentText();
    QString colour = m_color->currentText();
    QString resolution = m_resolution->currentText();
    const int current = m_device->currentIndex();
    texts->videoDevice.clear();
    texts->audioDevice = QStringLiteral("NULL");
    texts->openOptions.clear();
    if (current >= 0 && current < m_videoDevices.size()) {
        const st_VideoInputDevStru &device = m_videoDevices.at(current);
        if (resolution == defaultText())
            resolution.clear();
        if (rate == defaultText())
            rate.clear();
        texts->openOptions = QStringLiteral("video_size=%1&pixel_format=&framerate=%2").arg(resolution, rate);
        texts->videoDevice = captureDeviceText(device.displayName, device.friendlyName);
        const int audio = m_audio->currentIndex() - 1;
        if (audio >= 0 && audio < m_audioDevices.size())
            texts->audioDevice = captureDeviceText(m_audioDevices.at(audio).displayName, m_audioDevices.at(audio).friendlyName);
    } else if (const st_DeckLinkDevStru *deckLink = deckLinkAt(current)) {
        const QString entry = QStringLiteral("BlackMagic") + Separator + deckLink->name + Separator;
        texts->videoDevice = entry;
        if (m_audio->currentText() != noAudioText())
            texts->audioDevice = entry;
        int modeCode = 0;
        if (m_resolution->currentIndex() != 0 || m_fps->currentIndex() != 0) {
            for (const st_DeckLinkModeStru &mode : deckLink->modes) {
                if (mode.resolution == resolution && mode.frameRate == rate) {
                    modeCode = mode.modeCode;
                    break;
                }
            }
        }
        if (resolution == defaultText() && rate == defaultText())
            detectDeckLinkInputFormat(m_device->currentText(), colour, modeCode);
        if (m_color->currentIndex() != 0)
            colour = m_color->currentText();
        const QString code = modeCode < 0 ? QStringLiteral("unKnown") : formatCodeText(modeCode);
        texts->openOptions = QStringLiteral("format_code=%1&video_input=%2&raw_format=%3").arg(code, input, colour);
    }
    texts->formats = QStringLiteral("%1,%2,%3,%4")
                         .arg(m_input->currentText(), m_color->currentText(), m_resolution->currentText(), m_fps->currentText());
}

st_CaptureDevEditStru ZAddCaptureMediaDlg::editParamOf(const QString &name, const QString &videoEntry,
                                                       const QString &audioEntry, const QString &formats)
{
    using namespace zaddcapturemediadlg;
    const QStringList video = videoEntry.split(Separator);
    const QStringList audio = audioEntry.split(Separator);
    st_CaptureDevEditStru edit;
    edit.mode = 1;
    edit.formats = formats;
    edit.name = name;
    edit.deviceParts = QStringList{video.value(0), video.value(1), audio.size() >= 2 ? audio.at(1) : QString()};
    return edit;
}
