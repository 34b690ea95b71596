#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>

#include "zinstance.h"

class IZorvaneFile;
class ZRenderImageMaker;

// The per-monitor warp and blend manager.
class ZV_EXPORT ZDeforMergeManager : public QObject, public Instance<ZDeforMergeManager>
{
    Q_OBJECT
    friend class Instance<ZDeforMergeManager>;

public:
    // The image maker bound to the engine file on the editor-window side; empty when none. Any thread.
    QSharedPointer<ZRenderImageMaker> renderWinCoreMaker(IZorvaneFile *file) const;
    // The same on the output side.
    QSharedPointer<ZRenderImageMaker> renderOutputCoreMaker(IZorvaneFile *file) const;

    // Binds a maker to an engine file (a null maker unbinds).
    void setWinCoreMaker(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker);
    void setOutputCoreMaker(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker);

private:
    ZDeforMergeManager();

    QHash<IZorvaneFile *, QSharedPointer<ZRenderImageMaker>> m_winMakers;
    QHash<IZorvaneFile *, QSharedPointer<ZRenderImageMaker>> m_outputMakers;
    mutable QMutex m_mutex;
};

// The warp and blend manager, made on first use.
ZV_EXPORT ZDeforMergeManager *DeforMergeManagerGetter();
