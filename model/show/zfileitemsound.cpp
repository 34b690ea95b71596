#include "model/show/zfileitemsound.h"

#include <functional>

#include "engine/core/izorvanemedia.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zshowengine.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zaudiomixermanager.h"
#include "model/show/zfileitemshared_p.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"

int ZFileItemSound::mediaChannelsOf(const ZMediaItemBase *media)
{
    return media ? qMax(0, media->info().iSoundChannelNum) : 0;
}

void ZFileItemSound::setSoundCard(int card, bool sync)
{
    m_shared.storeSoundCard(card);
    ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
    const int c = mixer->soundCardChannelCount(card);
    const int n = mediaChannelsOf(m_shared.media());
    QBitArray bits(n * c);
    for (int i = 0; i < n; ++i) {
        if (c > 0 && i < c)
            bits.setBit(i * c + i);
    }
    m_shared.storeSoundChannels(bits);
    mixer->setItemSoundCard(&m_file, card);
    if (sync)
        m_file.syncClones(File::CloneSoundCard);
    m_shared.sendChange(File::ChangeAudio);
}

void ZFileItemSound::setSoundChannels(const QBitArray &bits, bool sync)
{
    m_shared.storeSoundChannels(bits);
    m_shared.storeSoundChannels(m_file.channelMaskFor(m_shared.record().soundCard, false));
    ZAudioMixerManager::instance()->setItemChannels(&m_file, m_shared.record().soundChannelArray);
    if (sync)
        m_file.syncClones(File::CloneChannels);
    m_shared.sendChange(File::ChangeAudio);
}

namespace zfileitemsound {
// The matrix of n rows of w bits fitted to n rows of c bits; a row left empty gets its diagonal
// bit (within the card) when diagonal(row) says so.
QBitArray fitRows(const QBitArray &matrix, int n, int w, int c, const std::function<bool(int)> &diagonal)
{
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
        if (!any && i < c && diagonal(i))
            bits.setBit(i * c + i);
    }
    return bits;
}
} // namespace zfileitemsound

QBitArray ZFileItemSound::channelMaskFor(int card, bool defaults) const
{
    const int c = ZAudioMixerManager::instance()->soundCardChannelCount(card);
    const int n = mediaChannelsOf(m_shared.media());
    const QBitArray &stored = m_shared.record().soundChannelArray;
    if (n * c == stored.size())
        return stored;
    const int w = n ? stored.size() / n : 0;
    return zfileitemsound::fitRows(stored, n, w, c, [defaults](int) { return defaults; });
}

QBitArray ZFileItemSound::fitChannelMatrix(int card, const QBitArray &matrix, int rows, bool defaults) const
{
    const int c = ZAudioMixerManager::instance()->soundCardChannelCount(card);
    const int n = mediaChannelsOf(m_shared.media());
    if (n == 0)
        return QBitArray();
    const QBitArray &stored = m_shared.record().soundChannelArray;
    const int w = (rows != -1 && rows != 0) ? matrix.size() / rows : stored.size() / n;
    if (rows == -1 && n * c == stored.size())
        return stored;
    return zfileitemsound::fitRows(matrix, n, w, c,
                                   [defaults, w, rows](int i) { return defaults && (i >= w || i >= rows); });
}

void ZFileItemSound::applySingleAudioRule(ZProgramFileItemBase *reference)
{
    if (ZConfiger::instance()->getConfigInt(QStringLiteral("AudioMode")) != 0)
        return;
    if (!ZMediaKinds::has(m_shared.record().type, ZMediaKindInfo::CarriesSound))
        return;
    ZProgramItem *owner = m_file.program();
    ZProgramFileItemBase *heard = owner ? owner->getOneProgramFileAuioEnabled(reference) : nullptr;
    if (!heard || heard == &m_file)
        return;
    const QString clone = m_file.cloneID();
    if (clone != File::NullCloneId && clone == heard->cloneID())
        return;
    m_file.setAudioEnabled(false, true);
}

void ZFileItemSound::reapplyRouting(bool withDefaults)
{
    const st_ProgramFileInfoStru &r = m_shared.record();
    const QBitArray routing = withDefaults ? m_file.channelMaskFor(r.soundCard, true) : r.soundChannelArray;
    m_file.setSoundCard(r.soundCard, false);
    m_file.setSoundChannels(routing, false);
}

void ZFileItemSound::dropAudioBinding(ZProgramFileItemBase *item)
{
    // The mixer manager may be released before the last items at the end of the process.
    if (ZAudioMixerManager *mixer = ZAudioMixerManager::instance())
        mixer->unbindItemAudio(item);
}

bool ZFileItemSound::setVolume(int volume, bool sync)
{
    if (volume == m_volume || !ZShowEngine::mediaOps(m_shared.core()))
        return true;
    const bool applied = applyVolume(volume);
    m_shared.sendChange(File::ChangeAudio);
    if (sync)
        m_file.syncClones(File::CloneVolume);
    return applied;
}

void ZFileItemSound::applyRecordVolume()
{
    if (ZShowEngine::mediaOps(m_shared.core()))
        applyVolume(int(m_shared.record().iVolume));
}

bool ZFileItemSound::applyVolume(int volume)
{
    // A pre-edit program is heard only through the output: its engine volume stays.
    const bool preedit = ZFileItemShared::inPreeditProgram(m_file);
    bool applied = true;
    if (preedit)
        m_volume = volume;
    else
        applied = m_file.applyEngineVolume(&volume);
    m_shared.storeVolume(float(volume));
    if (ZRenderRectBase *rect = m_file.renderRect(); rect && !preedit)
        rect->resetEffectVolume(volume);
    return applied;
}

bool ZFileItemSound::applyEngineVolume(int *volume)
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(m_shared.core());
    if (!ops || !volume)
        return false;
    AUDIO_PROPERTY property{};
    property.volume = *volume;
    const HRESULT result = ops->SetAudioProperty(property);
    m_volume = *volume;
    return result >= 0;
}
