#include "drivers/timeline/ztimelinedropfile.h"

#include <QDataStream>
#include <QMimeData>

#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"

ZTimeLineDropFile::ZTimeLineDropFile(const QMimeData *data, QObject *parent) : QObject(parent)
{
    m_media = ZMediaManager::instance()->findItem(guidOf(data));
}

QString ZTimeLineDropFile::guidOf(const QMimeData *data)
{
    if (!data || data->formats().isEmpty())
        return {};
    QByteArray bytes = data->data(data->formats().first());
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString guid;
    stream >> guid;
    return stream.status() == QDataStream::Ok ? guid : QString();
}

int ZTimeLineDropFile::duration() const
{
    return m_media ? int(qBound<qint64>(0, m_media->info().duration, 86400000)) : 0;
}

QString ZTimeLineDropFile::name() const
{
    return m_media ? m_media->info().name : QString();
}

QPixmap ZTimeLineDropFile::thumbnail() const
{
    return m_media ? m_media->displayThumbnail() : QPixmap();
}
