#include "surfaces/dialogs/settings/ztimecodesetbox.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

#include "drivers/external/ltc/zaudioin.h"
#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmidiout.h"

namespace ztimecodesetbox {
const QString ModeKey = QStringLiteral("TimeCodeMode");
const QString MtcInputKey = QStringLiteral("MTCDeviceName");
const QString LtcInputKey = QStringLiteral("LTCDeviceName");
const QString OutputsKey = QStringLiteral("MTCOutDevs");
const QString RateKey = QStringLiteral("MTCOutFPS");
const QString ObjectKey = QStringLiteral("MTCOutObj");
constexpr int RowHeight = 30;

QStringList storedOutputs()
{
    return ZConfiger::instance()->getConfigString(OutputsKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A device's port names in the order of its ids (numbers for inputs, texts for outputs), each once
QStringList portNames(const QMap<QString, QString> &ports, bool numericIds)
{
    QStringList ids = ports.keys();
    if (numericIds)
        std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    QStringList names;
    for (const QString &id : qAsConst(ids)) {
        const QString name = ports.value(id);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}
} // namespace ztimecodesetbox

using namespace ztimecodesetbox;

ZTimeCodeSetBox::ZTimeCodeSetBox(QWidget *parent)
    : QGroupBox(tr("时间码"), parent)
    , m_mode(new QComboBox(this))
    , m_mtcInput(new QComboBox(this))
    , m_ltcInput(new QComboBox(this))
    , m_outputs(new QListWidget(this))
    , m_rate(new QComboBox(this))
    , m_object(new QComboBox(this))
{
    m_mode->setObjectName(QStringLiteral("cbTimeCodeMode"));
    m_mtcInput->setObjectName(QStringLiteral("cbMTCDevice"));
    m_ltcInput->setObjectName(QStringLiteral("cbLTCDevice"));
    m_outputs->setObjectName(QStringLiteral("listWidget_mtcOut"));
    m_rate->setObjectName(QStringLiteral("cbMTCOutFPS"));
    m_object->setObjectName(QStringLiteral("cbMTCOutObj"));
    m_outputs->setFixedHeight(4 * RowHeight + 4);
    m_outputs->viewport()->installEventFilter(makeStripedBackgroundFilter(RowHeight, m_outputs->viewport()));

    // A narrow column beside the port lists: each label above its field
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(4);
    const std::pair<QString, QWidget *> rows[] = {{tr("时间码来源："), m_mode},
                                                  {tr("MTC输入："), m_mtcInput},
                                                  {tr("LTC输入："), m_ltcInput},
                                                  {tr("MTC输出："), m_outputs},
                                                  {tr("MTC输出帧率："), m_rate},
                                                  {tr("MTC输出对象："), m_object}};
    for (const auto &[label, field] : rows) {
        column->addWidget(new QLabel(label, this));
        column->addWidget(field);
    }
    column->addStretch(1);
    ZConfiger *config = ZConfiger::instance();
    m_mode->addItem(QStringLiteral("MTC"), 0);
    m_mode->addItem(QStringLiteral("LTC"), 1);
    // Any other stored number shows as MTC, the source it falls back to
    m_mode->setCurrentIndex(config->getConfigInt(ModeKey) == 1 ? 1 : 0);
    const char *const rates[] = {"24", "25", "29.97", "30"};
    for (int code = 0; code < 4; ++code)
        m_rate->addItem(QLatin1String(rates[code]), code);
    // A stored number that is no rate code shows as 25, the rate the sender falls back to
    const int rate = config->getConfigInt(RateKey);
    m_rate->setCurrentIndex(rate >= 0 && rate <= 3 ? rate : 1);
    m_object->addItem(tr("预案"), 0);
    m_object->addItem(tr("节目文件"), 1);
    const int object = config->getConfigInt(ObjectKey);
    if (object != 0 && object != 1)
        m_object->addItem(tr("不发送"), object);
    m_object->setCurrentIndex(m_object->findData(object));
    fillMtcInputs();
    fillLtcInputs();
    fillOutputs(storedOutputs());

    // Ports that come and go: the lists are made again, the choices kept
    connect(ZMidiIn::instance(), &ZExternalControlDevice::deviceChanged, this, [this](ECD_Type type) {
        if (type == ECD_MidiIn)
            fillMtcInputs();
    });
    connect(ZMidiOut::instance(), &ZExternalControlDevice::deviceChanged, this, [this](ECD_Type type) {
        if (type == ECD_MidiOut)
            fillOutputs(tickedOutputs());
    });
}

void ZTimeCodeSetBox::fillChoice(QComboBox *box, const QStringList &names, const QString &chosen)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(tr("无"), QString());
    for (const QString &name : names)
        box->addItem(name, name);
    if (!chosen.isEmpty() && box->findData(chosen) < 0)
        box->addItem(chosen, chosen);
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
}

void ZTimeCodeSetBox::fillMtcInputs()
{
    const QString chosen = m_mtcInput->count() ? m_mtcInput->currentData().toString()
                                               : ZConfiger::instance()->getConfigString(MtcInputKey);
    fillChoice(m_mtcInput, portNames(ZMidiIn::instance()->devices(), true), chosen);
}

void ZTimeCodeSetBox::fillLtcInputs()
{
    fillChoice(m_ltcInput, ZAudioIn::inputNames(), ZConfiger::instance()->getConfigString(LtcInputKey));
}

void ZTimeCodeSetBox::fillOutputs(const QStringList &ticked)
{
    QStringList names = portNames(ZMidiOut::instance()->devices(), false);
    for (const QString &name : ticked) {
        if (!names.contains(name))
            names << name;
    }
    m_outputs->clear();
    for (const QString &name : qAsConst(names)) {
        auto *item = new QListWidgetItem(name, m_outputs);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(name) ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(0, RowHeight));
    }
}

QStringList ZTimeCodeSetBox::tickedOutputs() const
{
    QStringList ticked;
    for (int row = 0; row < m_outputs->count(); ++row) {
        if (m_outputs->item(row)->checkState() == Qt::Checked)
            ticked << m_outputs->item(row)->text();
    }
    return ticked;
}

void ZTimeCodeSetBox::getChangedSettings(QVariantMap &settings) const
{
    ZConfiger *config = ZConfiger::instance();
    const int mode = m_mode->currentData().toInt();
    if (mode != config->getConfigInt(ModeKey))
        settings.insert(ModeKey, mode);
    const QString mtc = m_mtcInput->currentData().toString();
    if (mtc != config->getConfigString(MtcInputKey))
        settings.insert(MtcInputKey, mtc);
    const QString ltc = m_ltcInput->currentData().toString();
    if (ltc != config->getConfigString(LtcInputKey))
        settings.insert(LtcInputKey, ltc);
    const int rate = m_rate->currentData().toInt();
    if (rate != config->getConfigInt(RateKey))
        settings.insert(RateKey, rate);
    const int object = m_object->currentData().toInt();
    if (object != config->getConfigInt(ObjectKey))
        settings.insert(ObjectKey, object);
    // The same names in another order are the same outputs
    const QStringList ticked = tickedOutputs();
    const QStringList stored = storedOutputs();
    if (QSet<QString>(ticked.begin(), ticked.end()) != QSet<QString>(stored.begin(), stored.end()))
        settings.insert(OutputsKey, ticked.join(QLatin1Char(',')));
}
