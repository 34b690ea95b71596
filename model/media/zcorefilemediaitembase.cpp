#include "model/media/zcorefilemediaitembase.h"

#include <QElapsedTimer>
#include <QThread>
#include <tuple>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanefile.h"
#include "base/core/zmsgengine.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/media/zthumbnailmanager.h"
#include "model/media/zmediatypes.h"

namespace zcorefilemediaitembase {
constexpr qint64 ReopenWaitMs = 2000;
constexpr unsigned long ReopenStepMs = 5;
} // namespace zcorefilemediaitembase

ZCoreFileMediaItemBase::~ZCoreFileMediaItemBase()
{
    if (hasAnyCore())
        ZCoreMediaCreator::releaseAllCores();
}

IZorvaneMedia *ZCoreFileMediaItemBase::createCoreMedia(int previewMode)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneFile *file = nullptr;
    if (!engine || engine->CreateFileW(&file) < 0 || !file) {
        setInitState(mediaType() == MT_CaptureCard ? 3 : 4);
        return nullptr;
    }
    // The renderer's option is the interlace mode of the record
    file->SetVideoRenderOption(info().interLacedMode);
    file->Pause(0);
    setPreviewPicture(file);
    file->SetVideoPreviewMode(tagVideoPreviewMode(previewMode));
    if (openCore(file) < 0) {
        info().excp = tr("内核打开失败");
        zmsg::sendTo<ZMsg::FileState>(this, std::make_tuple(PS_OPEN_FAILED, file), true);
    }
    return file;
}

void ZCoreFileMediaItemBase::setPreviewPicture(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    ZThumbnailManager *thumbnails = file ? ZThumbnailManager::instance() : nullptr;
    const QString picture = thumbnails ? thumbnails->thumbnailPathOf(this) : QString();
    if (picture.isEmpty())
        return;
    const std::u16string wide = picture.toStdU16String();
    file->SetVideoPreviewPicPath(wide.c_str());
}

bool ZCoreFileMediaItemBase::deleteCoreMedia(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return false;
    file->Close();
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->RemoveFile(file);
    file->Release();
    return true;
}

long ZCoreFileMediaItemBase::openFileObject(IZorvaneFile *file, const QString &path)
{
    if (!file)
        return 1;
    const std::u16string text = path.toStdU16String();
    const HRESULT chosen = file->OpenFile(text.c_str());
    if (chosen < 0)
        return chosen;
    return openChosenSource(file);
}

long ZCoreFileMediaItemBase::openChosenSource(IZorvaneFile *file)
{
    if (!file)
        return 1;
    // The engine refuses to open while the close before it is still running on its thread.
    QElapsedTimer waited;
    waited.start();
    HRESULT opened = file->Open(1);
    while (opened < 0 && waited.elapsed() < zcorefilemediaitembase::ReopenWaitMs) {
        QThread::msleep(zcorefilemediaitembase::ReopenStepMs);
        opened = file->Open(1);
    }
    return opened;
}
