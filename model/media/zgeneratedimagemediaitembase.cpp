#include "model/media/zgeneratedimagemediaitembase.h"

#include <QFontMetrics>
#include <QPainter>
#include <QThread>
#include <QVariantMap>

#include "base/core/zmessages.h"
#include "engine/core/memoryimageinfo.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"

ZGeneratedImageMediaItemBase::ZGeneratedImageMediaItemBase(int mediaType, const QString &guid, const QString &name,
                                                           QObject *parent)
    : ZCoreImageMediaItemBase(mediaType, guid, name, parent)
{
}

ZGeneratedImageMediaItemBase::ZGeneratedImageMediaItemBase(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZCoreImageMediaItemBase(std::move(info), parent)
{
}

namespace zgeneratedimagemediaitembase {

// Whether the engine's request served on this thread wants a whole picture
thread_local bool t_wholePictureWanted = false;

} // namespace zgeneratedimagemediaitembase

void ZGeneratedImageMediaItemBase::produce(IZorvaneFile *file, void *request, CMediaSample *sample)
{
    using zgeneratedimagemediaitembase::t_wholePictureWanted;
    const auto *frame = static_cast<const MEMORY_IMAGE_INFO *>(request);
    t_wholePictureWanted = frame && frame->refresh != 0;
    ZCoreImageMediaItemBase::produce(file, request, sample);
    t_wholePictureWanted = false;
}

bool ZGeneratedImageMediaItemBase::wholePictureWanted()
{
    return zgeneratedimagemediaitembase::t_wholePictureWanted;
}

const QImage &ZGeneratedImageMediaItemBase::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(file)
    Q_UNUSED(wantsPixels)
    if (m_framePause > 0)
        QThread::msleep(static_cast<unsigned long>(m_framePause));
    // The kind's mark is taken in any case; a reopened object waits for a picture of its own
    const bool changed = needsDrawing();
    if (!changed && !wholePictureWanted()) {
        static const QImage none;
        return none;
    }
    QImage drawn = drawPicture();
    if (!drawn.isNull())
        m_served = drawn.convertToFormat(QImage::Format_ARGB32);
    return m_served;
}

void ZGeneratedImageMediaItemBase::takeDrawnSize()
{
    const QImage picture = drawPicture();
    if (picture.isNull())
        return;
    const bool changed = info().width != picture.width() || info().height != picture.height();
    info().width = picture.width();
    info().height = picture.height();
    if (changed)
        applySizeToHolders(false);
}

QImage ZGeneratedImageMediaItemBase::paintTextLines(const QStringList &lines, const QFont &font, const QColor &pen,
                                                    const QColor &background)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int band = metrics.height() + 20;
    const int count = qMax(1, lines.size());
    QImage picture(widest + 20, count * band, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(picture.rect(), background.isValid() ? background : QColor(0, 0, 0, 255));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(font);
    painter.setPen(pen.isValid() ? pen : QColor(0, 0, 0, 255));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(0, i * band, picture.width(), band), Qt::AlignCenter, lines.at(i));
    return picture;
}

void ZGeneratedImageMediaItemBase::keepStateInProject()
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, ZMsg::GatherState);
    messages->subscribe(this, ZMsg::RestoreState);
}

void ZGeneratedImageMediaItemBase::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == ZMsg::GatherState) {
        if (QVariantMap *map = zmsg::read<ZMsg::GatherState>(event))
            map->insert(guid(), serializedState());
        return;
    }
    if (id == ZMsg::RestoreState) {
        const QVariantMap map = zmsg::read<ZMsg::RestoreState>(event).value_or(QVariantMap());
        const auto entry = map.constFind(guid());
        if (entry != map.cend())
            restoreSerializedState(entry.value().toByteArray());
        return;
    }
    ZCoreImageMediaItemBase::customEvent(event);
}
