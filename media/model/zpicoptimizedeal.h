#pragma once

#include <QObject>
#include <QRunnable>
#include <QStringList>

#include "zglobal.h"

// One picture optimisation on the optimiser's pool; the pool deletes it after it ran.
class ZV_EXPORT ZPicOptimizeDeal : public QObject, public QRunnable
{
    Q_OBJECT

public:
    ZPicOptimizeDeal(const QString &sourcePath, const QString &resourceId, int width, int height, const QString &guid);

    // Encodes on the pool thread and emits the result with the item's GUID appended.
    void run() override;

signals:
    // (copy path, width, height, GUID), or the GUID alone when nothing was made.
    void optimizeFinish(QStringList result);

private:
    QString m_sourcePath;
    QString m_resourceId;
    int m_width;
    int m_height;
    QString m_guid;
};
