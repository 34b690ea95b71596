#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include "base/core/zinstance.h"

class ZDataPack;

// Pictures that effect parameters refer to (a cover mask, a marquee colour strip) stay in this
// process: a parameter carries a handle text, never a memory address, and packs that are saved or
// sent to other hosts lose those parameters. Any thread.
class ZV_EXPORT ZPictureHandleTable : public QObject, public Instance<ZPictureHandleTable>
{
    Q_OBJECT
    friend class Instance<ZPictureHandleTable>;

public:
    // A new handle for the picture.
    QString add(const QImage &picture);
    // The picture of a handle; a null picture for an unknown or released one.
    QImage picture(const QString &handle) const;
    void remove(const QString &handle);
    int count() const;

    static bool isHandle(const QVariant &value);
    // Removes every attribute that holds a handle from the pack and its descendants; returns how
    // many were removed.
    static int strip(ZDataPack &pack);

private:
    ZPictureHandleTable();

    mutable QMutex m_mutex;
    QHash<QString, QImage> m_pictures;
    quint64 m_next = 0;
};
