#include "model/show/zprogramfileitembase.h"

#include <QEvent>
#include <QPointer>

#include "izorvanemedia.h"
#include "base/core/zanydataevent.h"
#include "model/show/zaudiomixermanager.h"
#include "zconfiger.h"
#include "model/media/zcoresinglecoremediaitembase.h"

#include <QFileInfo>

#include "base/core/zcommandmanager.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "model/effects/zpicturehandletable.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/ihostlink.h"
#include "model/show/zswitchdetector.h"
#include "base/common/zthreadinvoke.h"
#include "model/media/zmediakindinfo.h"

int ZProgramFileItemBase::mediaChannelsOf(const ZMediaItemBase *media)
{
    return media ? qMax(0, media->info().iSoundChannelNum) : 0;
}

void ZProgramFileItemBase::setSoundCard(int card, bool sync)
{
    m_record->soundCard = card;
    ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
    const int c = mixer->soundCardChannelCount(card);
    const int n = mediaChannelsOf(m_media);
    QBitArray bits(n * c);
    for (int i = 0; i < n; ++i) {
        if (c > 0 && i < c)
            bits.setBit(i * c + i);
    }
    m_record->soundChannelArray = bits;
    mixer->setItemSoundCard(this, card);
    if (sync)
        syncClones(CloneSoundCard);
    sendChange(ChangeAudio);
}

void ZProgramFileItemBase::setSoundChannels(const QBitArray &bits, bool sync)
{
    m_record->soundChannelArray = bits;
    m_record->soundChannelArray = channelMaskFor(m_record->soundCard, false);
    ZAudioMixerManager::instance()->setItemChannels(this, m_record->soundChannelArray);
    if (sync)
        syncClones(CloneChannels);
    sendChange(ChangeAudio);
}

QBitArray ZProgramFileItemBase::channelMaskFor(int card, bool defaults) const
{
    const int c = ZAudioMixerManager::instance()->soundCardChannelCount(card);
    const int n = mediaChannelsOf(m_media);
    const QBitArray &stored = m_record->soundChannelArray;
    if (n * c == stored.size())
        return stored;
    const int w = n ? stored.size() / n : 0;
    QBitArray bits(n * c);
    for (int i = 0; i < n; ++i) {
        bool any = false;
        for (int j = 0; j < c; ++j) {
            const int source = i * w + j;
            if (j < w && source < stored.size() && stored.testBit(source)) {
                bits.setBit(i * c + j);
                any = true;
            }
        }
        if (!any && defaults && i < c)
            bits.setBit(i * c + i);
    }
    return bits;
}

QBitArray ZProgramFileItemBase::fitChannelMatrix(int card, const QBitArray &matrix, int rows, bool defaults) const
{
    const int c = ZAudioMixerManager::instance()->soundCardChannelCount(card);
    const int n = mediaChannelsOf(m_media);
    if (n == 0)
        return QBitArray();
    const QBitArray &stored = m_record->soundChannelArray;
    const int w = (rows != -1 && rows != 0) ? matrix.size() / rows : stored.size() / n;
    if (rows == -1 && n * c == stored.size())
        return stored;
    QBitArray bits(n * c);
    for (int i = 0; i < n; ++i) {
        bool any = false;
        for (int j = 0; j < c; ++j) {
            const int source = i * w + j;
            if (j < w && source < matrix.size() && matrix.testBit(source)) {
                bits.setBit(i * c + j);
                any = true;
            }
        }
        if (!any && defaults && i < c && (i >= w || i >= rows))
            bits.setBit(i * c + i);
    }
    return bits;
}

void ZProgramFileItemBase::applySingleAudioRule(ZProgramFileItemBase *reference)
{
    if (ZConfiger::instance()->getConfigInt(QStringLiteral("AudioMode")) != 0)
        return;
    if (!ZMediaKinds::has(m_record->type, ZMediaKindInfo::CarriesSound))
        return;
    ZProgramItem *owner = program();
    ZProgramFileItemBase *heard = owner ? owner->getOneProgramFileAuioEnabled(reference) : nullptr;
    if (!heard || heard == this)
        return;
    const QString clone = cloneID();
    if (clone != NullCloneId && clone == heard->cloneID())
        return;
    setAudioEnabled(false, true);
}
