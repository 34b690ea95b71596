#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include "base/core/zglobal.h"
#include "model/media/zmediaitembase.h"

class QMimeData;

// The media item a library drag names (its GUID, the first format's data as one text); none when
// the text names no item. Main thread.
class ZV_EXPORT ZTimeLineDropFile : public QObject
{
    Q_OBJECT

public:
    explicit ZTimeLineDropFile(const QMimeData *data, QObject *parent = nullptr);

    // The GUID text of the drag's first format; empty when it holds none.
    static QString guidOf(const QMimeData *data);
    ZMediaItemBase *media() const { return m_media; }
    int duration() const;
    QString name() const;
    QPixmap thumbnail() const;

private:
    QPointer<ZMediaItemBase> m_media;
};
