#include "surfaces/dialogs/settings/zglobalmidiset.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmidiout.h"
#include "base/core/zorvanecategory.h"
#include "surfaces/dialogs/settings/ztimecodesetbox.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zglobalmidiset {

constexpr int RowHeight = 30;

QListWidget *makeList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setFixedSize(420, 180);
    list->viewport()->installEventFilter(makeStripedBackgroundFilter(RowHeight, list->viewport()));
    return list;
}

// The ids of a device's list in their numeric order (they are port numbers)
QList<int> orderedIds(const QMap<QString, QString> &ports)
{
    QList<int> ids;
    for (const QString &id : ports.keys())
        ids << id.toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace zglobalmidiset

ZGlobalMidiSet::ZGlobalMidiSet(QWidget *parent)
    : QWidget(parent)
    , m_allChannels(new ZUILIB::ZToolButton)
    , m_oneChannel(new ZUILIB::ZToolButton)
    , m_channel(new QComboBox)
    , m_group(new QButtonGroup(this))
{
    using namespace zglobalmidiset;
    m_allChannels->setObjectName(QStringLiteral("rbAllChn"));
    m_oneChannel->setObjectName(QStringLiteral("rbAChn"));
    m_channel->setObjectName(QStringLiteral("cbChn"));
    m_allChannels->setText(tr("全部通道"));
    m_oneChannel->setText(tr("仅"));

    // First in the tab order, laid out beside the port lists
    m_timeCode = new ZTimeCodeSetBox(this);
    auto *inputGroup = new QGroupBox(tr("MIDI输入"), this);
    auto *inputColumn = new QVBoxLayout(inputGroup);
    inputColumn->setContentsMargins(8, 4, 8, 4);
    inputColumn->setSpacing(4);
    inputColumn->addWidget(new QLabel(tr("选择MIDI："), inputGroup));
    m_inputs = makeList(inputGroup);
    m_inputs->setObjectName(QStringLiteral("listWidget_in"));
    inputColumn->addWidget(m_inputs);
    auto *channelRow = new QHBoxLayout;
    channelRow->addWidget(new QLabel(tr("选择通道："), inputGroup));
    channelRow->addWidget(m_allChannels);
    auto *gap = new QLabel(inputGroup);
    gap->setFixedWidth(12);
    gap->setStyleSheet(QStringLiteral("background: transparent;"));
    channelRow->addWidget(gap);
    channelRow->addWidget(m_oneChannel);
    channelRow->addWidget(m_channel);
    channelRow->addStretch(1);
    inputColumn->addLayout(channelRow);

    auto *outputGroup = new QGroupBox(tr("MIDI输出"), this);
    auto *outputColumn = new QVBoxLayout(outputGroup);
    outputColumn->setContentsMargins(8, 4, 8, 4);
    outputColumn->setSpacing(4);
    outputColumn->addWidget(new QLabel(tr("选择MIDI："), outputGroup));
    m_outputs = makeList(outputGroup);
    m_outputs->setObjectName(QStringLiteral("listWidget_out"));
    outputColumn->addWidget(m_outputs);

    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(6);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(inputGroup);
    column->addWidget(outputGroup);
    column->addStretch(1);
    page->addLayout(column);
    page->addWidget(m_timeCode, 1);

    ZUILIB::setRadioStyle(m_allChannels);
    ZUILIB::setRadioStyle(m_oneChannel);
    // The last call of a change comes from the button checked now: the channel box goes with "仅"
    connect(m_group, QOverload<int, bool>::of(&QButtonGroup::buttonToggled), this,
            [this](int id, bool) { m_channel->setEnabled(id != 0); });
    m_group->addButton(m_allChannels, 0);
    m_group->addButton(m_oneChannel, 1);
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("MidiAllChn")))
        m_allChannels->setChecked(true);
    else
        m_oneChannel->setChecked(true);
    for (int channel = 1; channel <= 16; ++channel)
        m_channel->addItem(QString::number(channel), channel);
    const int stored = m_channel->findText(QString::number(config->getConfigInt(QStringLiteral("MidiUsedChn"))));
    if (stored >= 0)
        m_channel->setCurrentIndex(stored);

    ZMidiIn *in = ZMidiIn::instance();
    ZMidiOut *out = ZMidiOut::instance();
    fill(m_inputs, in, true);
    fill(m_outputs, out, false);
    connect(in, &ZExternalControlDevice::deviceOpended, this, &ZGlobalMidiSet::onMidiInDeviceOpended);
    connect(in, &ZExternalControlDevice::deviceClosed, this, &ZGlobalMidiSet::onMidiInDeviceClosed);
    connect(in, &ZExternalControlDevice::deviceChanged, this, &ZGlobalMidiSet::onMidiInDeviceChanged);
    connect(out, &ZExternalControlDevice::deviceOpended, this, &ZGlobalMidiSet::onMidiOutDeviceOpended);
    connect(out, &ZExternalControlDevice::deviceClosed, this, &ZGlobalMidiSet::onMidiOutDeviceClosed);
    connect(out, &ZExternalControlDevice::deviceChanged, this, &ZGlobalMidiSet::onMidiOutDeviceChanged);
}

void ZGlobalMidiSet::fill(QListWidget *list, ZExternalControlDevice *device, bool input)
{
    const QMap<QString, QString> ports = device->devices();
    // Input ids are port numbers; the outputs' are their port names
    QList<ECD_ID> ids;
    if (input) {
        for (int id : zglobalmidiset::orderedIds(ports))
            ids << ECD_ID(id);
    } else {
        for (const QString &id : ports.keys())
            ids << ECD_ID(id);
    }
    for (const ECD_ID &id : qAsConst(ids)) {
        auto *item = new QListWidgetItem;
        item->setData(Qt::UserRole, id);
        item->setSizeHint(QSize(0, zglobalmidiset::RowHeight));
        auto *box = new ZUILIB::ZToolButton;
        box->setProperty("devID", id);
        list->addItem(item);
        list->setItemWidget(item, box);
        ZUILIB::setCheckBoxStyle(box);
        box->setText(ports.value(id.toString()));
        box->setChecked(device->isOpened(id));
        if (input)
            connect(box, &QAbstractButton::clicked, this, &ZGlobalMidiSet::midiInItemCheckBoxClicked);
    }
}

ZUILIB::ZToolButton *ZGlobalMidiSet::portBox(QListWidget *list, const ECD_ID &id)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        if (item->data(Qt::UserRole) == id)
            return qobject_cast<ZUILIB::ZToolButton *>(list->itemWidget(item));
    }
    return nullptr;
}

void ZGlobalMidiSet::midiInItemCheckBoxClicked(bool checked)
{
    auto *box = qobject_cast<ZUILIB::ZToolButton *>(sender());
    if (!box)
        return;
    const ECD_ID id(box->property("devID").toInt());
    if (!checked) {
        ZMidiIn::instance()->close(id);
        return;
    }
    if (!ZMidiIn::instance()->open(id)) {
        ZTipDlg::warning(this, tr("警告"), tr("打开MIDI输入设备失败，请检查MIDI设备是否存在或被占用！"), ZFrameDialog::Ok);
        box->setChecked(false);
    }
}

void ZGlobalMidiSet::onMidiInDeviceChanged(ECD_Type type)
{
    if (type != ECD_MidiIn)
        return;
    m_inputs->clear();
    fill(m_inputs, ZMidiIn::instance(), true);
}

void ZGlobalMidiSet::onMidiOutDeviceChanged(ECD_Type type)
{
    if (type != ECD_MidiOut)
        return;
    m_outputs->clear();
    fill(m_outputs, ZMidiOut::instance(), false);
}

void ZGlobalMidiSet::tick(ECD_Type type, const ECD_ID &id, bool open)
{
    QListWidget *list = type == ECD_MidiIn ? m_inputs : type == ECD_MidiOut ? m_outputs : nullptr;
    if (!list)
        return;
    if (ZUILIB::ZToolButton *box = portBox(list, id))
        box->setChecked(open);
}

void ZGlobalMidiSet::onMidiInDeviceOpended(ECD_Type type, ECD_ID id)
{
    if (type == ECD_MidiIn)
        tick(type, id, true);
}

void ZGlobalMidiSet::onMidiInDeviceClosed(ECD_Type type, ECD_ID id)
{
    if (type == ECD_MidiIn)
        tick(type, id, false);
}

void ZGlobalMidiSet::onMidiOutDeviceOpended(ECD_Type type, ECD_ID id)
{
    if (type == ECD_MidiOut)
        tick(type, id, true);
}

void ZGlobalMidiSet::onMidiOutDeviceClosed(ECD_Type type, ECD_ID id)
{
    if (type == ECD_MidiOut)
        tick(type, id, false);
}

void ZGlobalMidiSet::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    m_timeCode->getChangedSettings(settings);
    const bool all = m_allChannels->isChecked();
    if (all != config->getConfigBool(QStringLiteral("MidiAllChn")))
        settings.insert(QStringLiteral("MidiAllChn"), all);
    if (!all) {
        const int channel = m_channel->currentData().toInt();
        if (channel != config->getConfigInt(QStringLiteral("MidiUsedChn")))
            settings.insert(QStringLiteral("MidiUsedChn"), channel);
    }
    ZMidiOut *out = ZMidiOut::instance();
    for (int row = 0; row < m_outputs->count(); ++row) {
        QListWidgetItem *item = m_outputs->item(row);
        auto *box = qobject_cast<ZUILIB::ZToolButton *>(m_outputs->itemWidget(item));
        if (!box)
            continue;
        const ECD_ID id = item->data(Qt::UserRole);
        if (box->isChecked() == out->isOpened(id))
            continue;
        // A failed output is not reported to the user, only logged
        if (box->isChecked()) {
            if (!out->open(id))
                qCWarning(zorvaneCategory) << "MIDI output" << id.toString() << "did not open";
        } else {
            out->close(id);
        }
    }
}
