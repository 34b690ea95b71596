// The tile's preview: the engine's stand-alone player drawing into the play area.

#include <QLibrary>
#include <QLoggingCategory>

#include "engine/playback/ibaseplayer.h"
#include "surfaces/mediapanels/zmediaplayarea.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "base/core/zorvanecategory.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/toolkit/widgets/zplayprogressbar.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/core/zutility.h"
#include "base/core/iengineaccess.h"
#include "model/media/zmediatypes.h"

namespace tilepreview {
using CreatePlayerFunc = IBasePlayer *(*)();

// The engine library's player factory: the loaded engine's library, else the default one.
CreatePlayerFunc createPlayer()
{
    static CreatePlayerFunc function = []() -> CreatePlayerFunc {
        IEngineAccess *loader = activeEngineAccess();
        static QLibrary library(loader ? loader->libraryPath() : defaultEngineLibraryPath());
        if (!library.load())
            return nullptr;
        return reinterpret_cast<CreatePlayerFunc>(library.resolve("CreatePlayer"));
    }();
    return function;
}

bool isAudioVisual(int type)
{
    return type == MT_Video || type == MT_Audio;
}

const char *const PlayPicture = ":/mediaitem/Resources/mediaItem/btn_tianjiasucai_MV_bofang_dis_nor_hot_press.png";
const char *const PausePicture = ":/mediaitem/Resources/mediaItem/btn_tianjiasucai_MV_zanting_dis_nor_hot_press.png";
} // namespace tilepreview

bool ZMediaPlayerWidget::openPreview()
{
    if (m_open)
        return true;
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return false;
    if (!m_player) {
        if (tilepreview::CreatePlayerFunc create = tilepreview::createPlayer())
            m_player = create();
        if (!m_player)
            return false;
    }
    const HWND window = HWND(m_playArea->winId());
    m_open = m_player->Open(item->path().toUtf8().constData(), window, 1);
    // An open video preview draws into the window itself
    m_playArea->setUpdatesEnabled(!(m_open && item->mediaType() == MT_Video));
    if (m_open) {
        m_player->SetVolume(m_muted ? 0 : 100);
        emit playSignal();
    }
    return m_open;
}

void ZMediaPlayerWidget::onProgressSeeked(LONGLONG position)
{
    if (!m_open)
        openPreview();
    if (!m_open)
        return;
    m_player->Seek(position);
    if (ZMediaItemBase *item = mediaItem())
        item->setLastPreviewPosition(m_player->GetCurrentPosition());
    qCDebug(zorvaneCategory()) << QStringLiteral("CorePlayer->Seek():%1").arg(position);
}

qint64 ZMediaPlayerWidget::previewPosition()
{
    ZMediaItemBase *item = mediaItem();
    if (!item || !m_open || !m_player)
        return 0;
    const qint64 position = m_player->GetCurrentPosition();
    item->setLastPreviewPosition(position);
    return position;
}

void ZMediaPlayerWidget::onBtnClicked_Play()
{
    emit itemMousePresseSignal();
    ZMediaItemBase *item = mediaItem();
    if (!item || !tilepreview::isAudioVisual(item->mediaType()) || !openPreview())
        return;
    auto *button = qobject_cast<ZUILIB::ZToolButton *>(part(QStringLiteral("btnPlay")));
    if (m_playing) {
        m_player->Pause();
        qCDebug(zorvaneCategory()) << "CorePlayer->Pause()";
        if (button)
            ZUILIB::setButtonImageFile(button, QString::fromLatin1(tilepreview::PlayPicture));
        m_playing = false;
    } else {
        m_player->Play();
        qCDebug(zorvaneCategory()) << "CorePlayer->Play()";
        if (button)
            ZUILIB::setButtonImageFile(button, QString::fromLatin1(tilepreview::PausePicture));
        m_playing = true;
        emit playSignal();
    }
}

void ZMediaPlayerWidget::onBtnClicked_Stop()
{
    emit itemMousePresseSignal();
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    if (tilepreview::isAudioVisual(item->mediaType())) {
        if (m_open && m_player) {
            m_player->Close();
            qCDebug(zorvaneCategory()) << "CorePlayer->Close()";
            m_playArea->update();
        }
        m_playArea->setUpdatesEnabled(true);
        m_playArea->update();
        m_open = false;
        m_playing = false;
        if (auto *button = qobject_cast<ZUILIB::ZToolButton *>(part(QStringLiteral("btnPlay"))))
            ZUILIB::setButtonImageFile(button, QString::fromLatin1(tilepreview::PlayPicture));
    }
    m_progress->stopTimer();
    m_progress->resetPosition();
}

void ZMediaPlayerWidget::onBtnClicked_Mute()
{
    emit itemMousePresseSignal();
    ZMediaItemBase *item = mediaItem();
    if (!item || !tilepreview::isAudioVisual(item->mediaType()))
        return;
    if (m_player)
        m_player->SetVolume(m_muted ? 100 : 0);
    if (auto *button = qobject_cast<ZUILIB::ZToolButton *>(part(QStringLiteral("btnVolume"))))
        ZUILIB::setButtonImageFile(button, m_muted
                                               ? QStringLiteral(":/mediaitem/Resources/mediaItem/btn-volum-dis_nor_hot_press.png")
                                               : QStringLiteral(":/mediaitem/Resources/mediaItem/btn_jingying_dis_nor_hot_press.png"));
    m_muted = !m_muted;
}

void ZMediaPlayerWidget::computeQuad(bool onResize)
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    const st_MediaInfoStru &record = item->info();
    float ratio = record.aspect;
    int w = 0;
    int h = 0;
    fitSizeKeepRatio(record.width, record.height, ratio, w, h);
    const int areaW = m_playArea->width();
    const int areaH = m_playArea->height();
    int x = 0;
    int y = 0;
    fitSizeCentered(areaW, areaH, w, h, x, y);
    const double quad[8] = {double(x), double(y), double(areaW - x), double(y),
                            double(x), double(areaH - y), double(areaW - x), double(areaH - y)};
    std::copy(quad, quad + 8, m_quad);
    if (!onResize) {
        m_progress->setPlayDuration(item->duration());
        return;
    }
    // The item's first rectangle is re-placed on the fitted picture
    const ZRenderRectOwner *owner = item;
    const QList<ZRenderRectBase *> owned = ZRenderRectManager::instance()->getRenderRectList(
        [owner](ZRenderRectBase *rect) { return rect->owner() == owner; });
    if (owned.isEmpty())
        return;
    PointRect fitted;
    for (int corner = 0; corner < 4; ++corner)
        fitted.pt[corner] = PointD{quad[2 * corner], quad[2 * corner + 1]};
    owned.first()->dstRect() = fitted;
    owned.first()->update(true);
}
