#include "model/effects/zpicturehandletable.h"

#include <QStringList>

#include "base/core/zdatapack.h"

namespace zpicturehandle {

const QString Prefix = QStringLiteral("picture-handle:");

} // namespace zpicturehandle

ZPictureHandleTable::ZPictureHandleTable()
{
    autoRelease = true;
}

QString ZPictureHandleTable::add(const QImage &picture)
{
    QMutexLocker lock(&m_mutex);
    const QString handle = zpicturehandle::Prefix + QString::number(++m_next);
    m_pictures.insert(handle, picture);
    return handle;
}

QImage ZPictureHandleTable::picture(const QString &handle) const
{
    QMutexLocker lock(&m_mutex);
    return m_pictures.value(handle);
}

void ZPictureHandleTable::remove(const QString &handle)
{
    QMutexLocker lock(&m_mutex);
    m_pictures.remove(handle);
}

int ZPictureHandleTable::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_pictures.size();
}

bool ZPictureHandleTable::isHandle(const QVariant &value)
{
    const int type = value.userType();
    if (type != QMetaType::QString && type != QMetaType::QByteArray)
        return false;
    return value.toString().startsWith(zpicturehandle::Prefix);
}

int ZPictureHandleTable::strip(ZDataPack &pack)
{
    if (!pack.isValid())
        return 0;
    QStringList doomed;
    for (const auto &pair : pack.attributes()) {
        if (isHandle(pair.second))
            doomed << pair.first;
    }
    for (const QString &key : doomed)
        pack.removeValue(key);
    int removed = doomed.size();
    for (ZDataPack child : pack.children())
        removed += strip(child);
    return removed;
}
