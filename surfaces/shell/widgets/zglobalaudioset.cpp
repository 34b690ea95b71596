#include "surfaces/shell/widgets/zglobalaudioset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/core/izorvaneaudiomixer.h"
#include "model/show/zaudiomixermanager.h"
#include "platform/zconfig/zconfiger.h"

namespace zglobalaudioset {
QString indexKey(int card)
{
    return QStringLiteral("SoundCard%1Index").arg(card + 1);
}

QString nameKey(int card)
{
    return QStringLiteral("SoundCard%1Name").arg(card + 1);
}
} // namespace zglobalaudioset

ZGlobalAudioSet::ZGlobalAudioSet(QWidget *parent)
    : QWidget(parent)
    , m_mode(new QComboBox)
    , m_modeRow(new QWidget(this))
    , m_cards{new QComboBox, new QComboBox, new QComboBox}
    , m_noneText(tr("无"))
    , m_defaultText(tr("默认"))
    , m_defaultSuffix(tr("-默认"))
{
    auto *modeLine = new QHBoxLayout(m_modeRow);
    modeLine->setContentsMargins(0, 0, 0, 0);
    modeLine->addWidget(new QLabel(tr("音频模式"), m_modeRow));
    m_mode->addItems({tr("单音频"), tr("多音频")});
    modeLine->addWidget(m_mode, 1);
    auto *group = new QGroupBox(tr("音频设置"), this);
    auto *grid = new QGridLayout(group);
    const QStringList labels{tr("第一声卡:"), tr("第二声卡:"), tr("第三声卡:")};
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(new QLabel(labels.at(k), group), k, 0);
        grid->addWidget(m_cards[k], k, 1);
    }
    auto *note = new QLabel(tr("通过系统修改声道数请重启工程"), this);
    note->setStyleSheet(QStringLiteral("color: grey;"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_modeRow);
    column->addWidget(group);
    column->addWidget(note);
    column->addStretch(1);

    ZConfiger *config = ZConfiger::instance();
    QStringList stored;
    for (int k = 0; k < 3; ++k)
        stored << config->getConfigString(zglobalaudioset::nameKey(k));
    // A stored mode other than 0 or 1 leaves single audio shown
    const int mode = config->getConfigInt(QStringLiteral("AudioMode"));
    if (mode == 0 || mode == 1)
        m_mode->setCurrentIndex(mode);

    ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
    const int count = mixer->deviceCount();
    m_hasDefault = mixer->hasDefaultDevice();
    // Each entry carries its card index: a device whose record cannot be read is left out, and
    // the devices after it keep their own index
    for (QComboBox *box : m_cards) {
        box->addItem(m_noneText, ZAudioMixerManager::NoDevice);
        if (m_hasDefault)
            box->addItem(m_defaultText, ZAudioMixerManager::DefaultDevice);
        box->setCurrentIndex(0);
    }
    for (int index = 0; index < count; ++index) {
        AUDIO_DEVICE_INFO info;
        if (!mixer->deviceInfo(index, info))
            continue;
        QString text = QString::fromUtf16(info.name ? info.name : u"");
        // The default device, when a card stores it, is marked so in the list and in that name
        if (info.isDefault && stored.contains(text)) {
            for (QString &name : stored) {
                if (name == text)
                    name += m_defaultSuffix;
            }
            text += m_defaultSuffix;
        }
        for (QComboBox *box : m_cards)
            box->addItem(text, index);
        ZAudioMixerManager::freeDeviceInfo(info);
    }
    for (int k = 0; k < 3; ++k) {
        const int found = m_cards[k]->findText(stored.at(k), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0)
            m_cards[k]->setCurrentIndex(found);
    }
    if (config->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display"))
        m_modeRow->hide();
    connect(m_cards[0], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZGlobalAudioSet::onSoundCard1IndexChanged);
    connect(m_cards[1], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZGlobalAudioSet::onSoundCard2IndexChanged);
    connect(m_cards[2], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZGlobalAudioSet::onSoundCard3IndexChanged);
}

int ZGlobalAudioSet::cardIndexOf(const QComboBox *box) const
{
    bool ok = false;
    const int card = box->currentData().toInt(&ok);
    return ok ? card : ZAudioMixerManager::NoDevice;
}

void ZGlobalAudioSet::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    for (int k = 0; k < 3; ++k) {
        const int card = cardIndexOf(m_cards[k]);
        QString name = m_cards[k]->currentText();
        if (name.contains(m_defaultSuffix, Qt::CaseSensitive))
            name.remove(m_defaultSuffix, Qt::CaseSensitive);
        const QString indexKey = zglobalaudioset::indexKey(k);
        if (card != config->getConfigInt(indexKey))
            settings.insert(indexKey, card);
        const QString nameKey = zglobalaudioset::nameKey(k);
        if (name != config->getConfigString(nameKey))
            settings.insert(nameKey, name);
    }
    if (m_mode->currentIndex() != config->getConfigInt(QStringLiteral("AudioMode")))
        settings.insert(QStringLiteral("AudioMode"), m_mode->currentIndex());
}

void ZGlobalAudioSet::touchMixer(int index)
{
    if (index != 0)
        ZAudioMixerManager::instance();
}

void ZGlobalAudioSet::onSoundCard1IndexChanged(int index)
{
    touchMixer(index);
}

void ZGlobalAudioSet::onSoundCard2IndexChanged(int index)
{
    touchMixer(index);
}

void ZGlobalAudioSet::onSoundCard3IndexChanged(int index)
{
    touchMixer(index);
}
