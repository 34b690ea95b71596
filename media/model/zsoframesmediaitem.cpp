#include "zsoframesmediaitem.h"

#include <QDir>

#include "zmediagroup.h"

ZSOFramesMediaItem *ZSOFramesMediaItem::create(const QString &guid, const QString &folder, int fps, ZMediaGroup *group)
{
    auto *item = new ZSOFramesMediaItem(0x10000000, guid, QDir(folder).dirName());
    item->setPath(folder);
    item->m_fps = fps;
    if (group)
        group->addChild(item, -1, false);
    return item;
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
    m_fps = settings._iFps;
    setPath(settings.path);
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
