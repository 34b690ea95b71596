#include "model/media/zcoreimagemediaitembase.h"

#include "engine/core/izorvanefile.h"
#include "engine/core/memoryimageinfo.h"

ZCoreImageMediaItemBase::ZCoreImageMediaItemBase(int mediaType, const QString &guid, const QString &name,
                                                 QObject *parent)
    : ZCoreSingleCoreMediaItemBase(mediaType, guid, name, parent)
{
    setupImage();
}

ZCoreImageMediaItemBase::ZCoreImageMediaItemBase(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZCoreSingleCoreMediaItemBase(std::move(info), parent)
{
    setupImage();
}

ZCoreImageMediaItemBase::~ZCoreImageMediaItemBase()
{
    if (hasAnyCore())
        ZCoreMediaCreator::releaseAllCores();
}

void ZCoreImageMediaItemBase::setupImage()
{
    // No pause on the last release: the picture is drawn here, not played.
    setReleaseHook([this](IZorvaneMedia *core) {
        deleteCoreMedia(core);
        updateHasHolders();
    });
    setCreatedHook([this](IZorvaneMedia *) { updateHasHolders(); });
}

const QImage &ZCoreImageMediaItemBase::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(file)
    Q_UNUSED(wantsPixels)
    static const QImage none;
    return none;
}

const uchar *ZCoreImageMediaItemBase::frameBits(IZorvaneFile *file, bool wantsPixels, int &width, int &height)
{
    const QImage &image = currentImage(file, wantsPixels);
    if (image.isNull())
        return nullptr;
    width = image.width();
    height = image.height();
    return image.constScanLine(0);
}

long ZCoreImageMediaItemBase::openCore(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    const std::u16string name = info().resourceid.toStdU16String();
    const HRESULT chosen = file->OpenMemoryImage(name.c_str(), info().width, info().height, 1, 0);
    if (chosen < 0)
        return chosen;
    return openChosenSource(file);
}

const QImage &ZCoreImageMediaItemBase::failurePicture()
{
    static const QImage picture =
        QImage(QStringLiteral(":/public/Resources/public/openfail.png")).convertToFormat(QImage::Format_ARGB32);
    return picture;
}

void ZCoreImageMediaItemBase::produce(IZorvaneFile *file, void *request, CMediaSample *sample)
{
    Q_UNUSED(sample)
    auto *frame = static_cast<MEMORY_IMAGE_INFO *>(request);
    if (!frame)
        return;
    // This engine takes a picture only with its pixels, so it always wants them.
    constexpr bool wantsPixels = true;
    switch (initState()) {
    case 4: {
        const QImage &picture = failurePicture();
        frame->timestamp = 0;
        frame->duration = 0;
        frame->width = picture.width();
        frame->height = picture.height();
        frame->colorType = CDT_BGRA;
        frame->endOfStream = 0;
        frame->rowSize = picture.width() * 4;
        frame->pixels = wantsPixels && !picture.isNull() ? picture.constScanLine(0) : nullptr;
        return;
    }
    case 2:
        frame->timestamp = 0;
        frame->duration = 0;
        frame->endOfStream = 0;
        frame->colorType = hasAlpha() ? CDT_BGRA : CDT_BGR0;
        frame->pixels = nullptr;
        frame->rowSize = frame->width * 4;
        return;
    default: {
        int width = frame->width;
        int height = frame->height;
        const uchar *pixels = frameBits(file, wantsPixels, width, height);
        if (!pixels)
            return;
        frame->timestamp = 0;
        frame->duration = 0;
        frame->endOfStream = 0;
        frame->colorType = hasAlpha() ? CDT_BGRA : CDT_BGR0;
        frame->width = width;
        frame->height = height;
        frame->pixels = pixels;
        frame->rowSize = width * 4;
        return;
    }
    }
}

void ZCoreImageMediaItemBase::updateHasHolders()
{
    const bool has = !allCoreUsers().isEmpty();
    if (m_hasHolders.exchange(has) != has)
        onHoldersChanged(has);
}
