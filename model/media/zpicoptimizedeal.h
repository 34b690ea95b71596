#pragma once

#include <QObject>
#include <QRunnable>
#include <QStringList>

#include "base/core/zglobal.h"

// One picture optimisation on the optimiser's pool; the pool deletes it after it ran.
class ZV_EXPORT ZPicOptimizeDeal : public QObject, public QRunnable
{
    Q_OBJECT

public:
    // A unit of an explicit size (the optimiser's own runs).
    ZPicOptimizeDeal(const QString &sourcePath, const QString &resourceId, int width, int height, const QString &guid);
    // A unit whose size and GUID are set afterwards; without an explicit size the optimiser's
    // target size is used.
    ZPicOptimizeDeal(const QString &sourcePath, const QString &resourceId, bool explicitSize);
    void setSize(int width, int height);
    void setGuid(const QString &guid) { m_guid = guid; }

    // Encodes on the pool thread and emits the result with the item's GUID appended.
    void run() override;

signals:
    // (copy path, width, height, GUID), or the GUID alone when nothing was made.
    void optimizeFinish(QStringList result);

private:
    QString m_sourcePath;
    QString m_resourceId;
    bool m_explicitSize = true;
    int m_width = 0;
    int m_height = 0;
    QString m_guid;
};
