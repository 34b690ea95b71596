#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QDir>
#include <QImageReader>

#include "base/core/zglobalinitializer.h"
#include "base/core/zinstalledhook.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaregistrations.h"
#include "model/show/zprogramfileitembase.h"
#include "model/media/zmediakindinfo.h"

ZSOFramesMediaItem *ZSOFramesMediaItem::create(const QString &guid, const QString &folder, int fps, ZMediaGroup *group)
{
    auto *item = new ZSOFramesMediaItem(MT_ImageSequence, guid, QDir(folder).dirName());
    item->setPath(folder);
    item->m_fps = heldFps(fps);
    item->setInitState(2);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

QString ZSOFramesMediaItem::firstFramePath() const
{
    const QDir folder(path());
    const QStringList frames = folder.entryList(imageSequenceFilters(), QDir::Files);
    return frames.isEmpty() ? QString() : folder.filePath(frames.first());
}

st_SOFramesMediaStru ZSOFramesMediaItem::settings() const
{
    st_SOFramesMediaStru record;
    static_cast<st_MediaInfoStru &>(record) = info();
    record._iFps = m_fps;
    return record;
}

void ZSOFramesMediaItem::applySettings(const st_SOFramesMediaStru &settings)
{
    m_fps = heldFps(settings._iFps);
    setPath(settings.path);
    // The objects the programs show play the folder again at the new rate
    QList<IZorvaneMedia *> reopened;
    for (ZProgramFileItemBase *file : programFileHolders()) {
        IZorvaneMedia *core = file->coreObj();
        if (!core || reopened.contains(core))
            continue;
        reopened << core;
        core->Close();
        openCore(core);
    }
}

bool ZSOFramesMediaItem::initMedia()
{
    const QDir folder(path());
    const QStringList frames =
        path().isEmpty() ? QStringList() : folder.entryList(imageSequenceFilters(), QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QSize size = frames.isEmpty() ? QSize() : QImageReader(folder.filePath(frames.first())).size();
    if (frames.isEmpty() || !size.isValid()) {
        setSourceState(6);
        setInitState(4);
        return false;
    }
    info().duration = sequenceLength(frames.size(), m_fps);
    info().width = size.width();
    info().height = size.height();
    setInitState(3);
    return true;
}

long ZSOFramesMediaItem::openCore(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    const std::u16string folder = path().toStdU16String();
    const HRESULT chosen = file->OpenSequenceFrames(folder.c_str(), m_fps);
    return chosen < 0 ? long(chosen) : openChosenSource(file);
}

ZMediaItemBase *ZSOFramesMediaItem::fromPack(ZDataPack pack)
{
    const st_SOFramesMediaStru record = ZKindPack::read<st_SOFramesMediaStru>(pack);
    ZSOFramesMediaItem *item = create(record.resourceid, record.path, record._iFps, nullptr);
    if (!record.name.isEmpty())
        item->rename(record.name, false);
    return item;
}

void ZSOFramesMediaItem::writePack(ZDataPack &pack)
{
    ZCoreFileMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, settings(), pack);
}

void ZSOFramesMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::updateWithRecord<st_SOFramesMediaStru>(
        *this, pack, [this](const st_SOFramesMediaStru &record) { changeSettings(record.path, record._iFps); });
}

namespace zsoframesmediaitem {
using SettingsChangeHook = ZInstalledHook<ZSOFramesMediaItem::SettingsChange>;
} // namespace zsoframesmediaitem

void ZSOFramesMediaItem::installSettingsChange(SettingsChange change)
{
    zsoframesmediaitem::SettingsChangeHook::install(change);
}

void ZSOFramesMediaItem::changeSettings(const QString &folder, int fps)
{
    const int before = m_fps;
    m_fps = heldFps(fps);
    if (SettingsChange change = zsoframesmediaitem::SettingsChangeHook::get())
        change(this, folder, fps, before);
}

void registerSOFramesKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_ImageSequence, QT_TRANSLATE_NOOP("ZMediaManager", "序列帧"), QT_TRANSLATE_NOOP("ZMediaItemBase", "序列帧"),
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::ScreenPlaceable |
            ZMediaKindInfo::MovingPicture | ZMediaKindInfo::NoVideoInfo | ZMediaKindInfo::FileBased |
            ZMediaKindInfo::InitAtOnce | ZMediaKindInfo::ShowsFps | ZMediaKindInfo::NoSharedCoreReplace |
            ZMediaKindInfo::NoDuration | ZMediaKindInfo::BatchDrop | ZMediaKindInfo::PictureModeStill |
            ZMediaKindInfo::LibrarySettings | ZMediaKindInfo::HasFileLocation | ZMediaKindInfo::AspectChoice |
            ZMediaKindInfo::NoSoundOutput | ZMediaKindInfo::ProgressWide | ZMediaKindInfo::ProgressSeekable);
    kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_SOFramesMediaStru); };
    kind.mediaItem = &ZSOFramesMediaItem::fromPack;
    ZMediaKinds::registerKind(kind);
}

bool ZSOFramesMediaItem::pictureSequenceFirstFrame(QString *first) const
{
    if (first)
        *first = firstFramePath();
    return true;
}
