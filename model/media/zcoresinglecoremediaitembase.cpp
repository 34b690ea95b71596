#include "model/media/zcoresinglecoremediaitembase.h"

#include "engine/core/izorvanefile.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"

ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase(int mediaType, const QString &guid, const QString &name,
                                                           QObject *parent)
    : ZCoreFileMediaItemBase(mediaType, guid, name, parent)
{
    info().duration = 60000;
    setGeneratedDuration(60000);
    setupSingle();
}

ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZCoreFileMediaItemBase(std::move(info), parent)
{
    setGeneratedDuration(60000);
    setupSingle();
}

void ZCoreSingleCoreMediaItemBase::setupSingle()
{
    setIconPath(QString());
    VIDEO_PROPERTY property = defaultVideoProperty();
    property.alpha = 1.0f;
    setDefaultVideoProperty(property);
    setReleaseHook([this](IZorvaneMedia *core) {
        const int type = mediaType();
        if (core && (type == MT_CaptureCard || type == MT_NetworkStream || type == MT_NDI))
            core->Pause(0);
        deleteCoreMedia(core);
    });
}

IZorvaneMedia *ZCoreSingleCoreMediaItemBase::createCoreFor(ZCoreMediaUser *holder, int previewMode)
{
    if (!holder)
        return nullptr;
    IZorvaneMedia *core = firstCore();
    if (core) {
        setPreviewPicture(core);
        core->SetVideoPreviewMode(tagVideoPreviewMode(previewMode));
        openCore(core);
        recordHolder(core, holder);
    } else {
        core = createCoreMedia(previewMode);
        if (core) {
            recordHolder(core, holder);
            if (ZMediaManager *manager = ZMediaManager::instance())
                manager->registerCore(core, this);
        }
    }
    runCreatedHook(core);
    return core;
}

bool ZCoreSingleCoreMediaItemBase::hasCore() const
{
    const QList<IZorvaneMedia *> objects = cores();
    for (IZorvaneMedia *core : objects) {
        QList<ZCoreMediaUser *> holders = usersOfCore(core);
        if (m_keepOpen)
            holders.removeOne(const_cast<ZCoreSingleCoreMediaItemBase *>(this));
        if (!holders.isEmpty())
            return true;
    }
    return false;
}

const QPixmap &ZCoreSingleCoreMediaItemBase::thumbnail() const
{
    return m_keepOpen ? m_keptOpenPicture : ZMediaItemBase::thumbnail();
}

void ZCoreSingleCoreMediaItemBase::setKeepCoreOpen(bool on)
{
    if (on == m_keepOpen)
        return;
    m_keepOpen = on;
    if (on) {
        if (!hasAnyCore())
            createCore(this, 0);
    } else if (IZorvaneMedia *core = firstCore()) {
        releaseCore(this, core);
    }
    if (auto *file = dynamic_cast<IZorvaneFile *>(firstCore()))
        file->SetAlwaysOpen(on ? 1 : 0);
}
