// Sound rows of the program file page: volume, mute, sound card and channel mapping.

#include "surfaces/dialogs/panels/zprogramfileargpage.h"

#include <QFrame>
#include <QLineEdit>
#include <QSignalBlocker>

#include "actions/commands/cmdprogramfilesetmute.h"
#include "actions/commands/cmdprogramfilesetvolume.h"
#include "model/show/zaudiomixermanager.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/media/zfilesoundchannelsetdlg.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "model/media/zmediakindinfo.h"

namespace {
int silentTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::NoSoundOutput);
}

}

void ZProgramFileArgPage::connectAudio()
{
    ZProgramFileArgPageForm &f = *m_form;
    connect(f.slider_volume, &QSlider::valueChanged, this, &ZProgramFileArgPage::onVolumeChanged);
    connect(f.lineEdit_Volume, &QLineEdit::textChanged, this, &ZProgramFileArgPage::onVolumeChanged);
    connect(f.btnVolumCtrl, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnVolumeClicked);
    connect(f.cmbSoundCard, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZProgramFileArgPage::onComboBoxSoundCardCurIndexChanged);
    connect(f.btn_ChannelMappingRestore, &QAbstractButton::clicked, this,
            &ZProgramFileArgPage::onBtnChannelMappingRestoreClicked);
    connect(f.btnSoundChannelSet, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnnSoundChannelSetClicked);
    connect(f.btn_Fold, &QAbstractButton::clicked, this, [this] {
        const bool folded = m_form->btn_Fold->isChecked();
        m_form->frame_soundCard->setVisible(!folded);
        m_form->frame_channel->setVisible(!folded);
    });
}

void ZProgramFileArgPage::fillSoundCards()
{
    ZComboBox *cards = m_form->cmbSoundCard;
    const QSignalBlocker block(cards);
    cards->clear();
    ZConfiger *config = ZConfiger::instance();
    const char *names[3] = {"第一声卡", "第二声卡", "第三声卡"};
    for (int card = 0; card < 3; ++card)
        cards->addItem(QStringLiteral("%1 %2").arg(tr(names[card]),
                                                   config->getConfigString(QStringLiteral("SoundCard%1Name").arg(card + 1))),
                       QVariant());
}

void ZProgramFileArgPage::loadAudio()
{
    if (!m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    const st_ProgramFileInfoStru &record = *m_file->fileInfo();
    f.btnVolumCtrl->setChecked(!record.enableaudio);
    f.slider_volume->setValue(int(record.iVolume));
    f.lineEdit_Volume->setText(QString::number(int(record.iVolume)));
    fillSoundCards();
    {
        const QSignalBlocker block(f.cmbSoundCard);
        f.cmbSoundCard->setCurrentIndex(record.soundCard);
    }
    if (record.type & silentTypes()) {
        f.frame_channelMapping->hide();
        f.frame_soundCard->hide();
        f.frame_channel->hide();
    } else {
        f.frame_channelMapping->show();
        const bool open = !f.btn_Fold->isChecked();
        f.frame_soundCard->setVisible(open);
        f.frame_channel->setVisible(open);
    }
}

void ZProgramFileArgPage::onVolumeChanged()
{
    if (m_updating || !m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    int value = 0;
    if (sender() == f.slider_volume) {
        value = f.slider_volume->value();
        if (f.lineEdit_Volume->text().toInt() == value)
            return;
        f.lineEdit_Volume->setText(QString::number(value));
    } else {
        value = f.lineEdit_Volume->text().toInt();
        if (f.slider_volume->value() == value)
            return;
        f.slider_volume->setValue(value);
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::SetVolume(m_file->guid(), value)));
}

void ZProgramFileArgPage::onBtnVolumeClicked()
{
    if (!m_file)
        return;
    ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::SetMute(m_file->guid(), m_form->btnVolumCtrl->isChecked())));
}

void ZProgramFileArgPage::onComboBoxSoundCardCurIndexChanged(int index)
{
    if (m_updating || !m_file || index < 0 || index == m_file->soundCard())
        return;
    st_ProgramFileInfoStru record;
    record.soundCard = index;
    record.soundChannelArray = m_file->channelMaskFor(index, true);
    runBaseSetting(0x1000, record);
}

void ZProgramFileArgPage::onBtnChannelMappingRestoreClicked()
{
    if (m_updating || !m_file)
        return;
    m_form->cmbSoundCard->setCurrentIndex(0);
}

void ZProgramFileArgPage::onBtnnSoundChannelSetClicked()
{
    if (!isCurrentFileAlive())
        return;
    const int device = ZAudioMixerManager::instance()->soundCardIndex(m_file->soundCard());
    const int tracks = ZProgramFileItemBase::mediaChannelsOf(m_file->mediaItem());
    if (tracks == 0) {
        warn(tr("声道映射"), tr("当前文件无音轨信息，不支持设置"));
        return;
    }
    if (device == ZAudioMixerManager::NoDevice) {
        warn(tr("声道映射"), tr("未设置声卡，请在") + QStringLiteral("\u201c") + tr("系统设置-音频")
                                 + QStringLiteral("\u201d") + tr("中完成"));
        return;
    }
    auto *content = new ZFileSoundChannelSetDlg(this);
    content->setFileItem(m_file);
    ZFrameDialog dialog(tr("声道映射"), content, this, ZFrameDialog::Ok | ZFrameDialog::Cancel, ZFrameDialog::NoButton,
                        ZFrameDialog::ResizeFlags(), false, QMargins(20, 20, 20, 13));
    if (execFrameFor(dialog, m_file) != ZFrameDialog::Ok || !m_file)
        return;
    st_ProgramFileInfoStru record;
    record.soundCard = m_file->soundCard();
    record.soundChannelArray = content->soundChannels();
    runBaseSetting(0x1000, record);
}
