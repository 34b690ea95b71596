#pragma once

#include <QCoreApplication>
#include <QList>
#include <QSize>

#include "base/core/zpointrect.h"
#include "surfaces/views/zprogrameditwidget.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;

// Drops on the canvas edit view: media from the library dragged locally or dropped by remote
// control, added to the current program, filling a screen, replacing a file or adding an effect,
// and the batch of pre-plans made from several dropped items. It keeps the kinds of the local and
// the remote drop under way.
class ZProgramEditDrops
{
    Q_DECLARE_TR_FUNCTIONS(ZProgramEditWidget)

public:
    ZProgramEditDrops(ZProgramEditWidget *widget, ZProgramEditBars &bars) : m_w(widget), m_bars(bars) {}

    int dropKind() const { return m_dropKind; }
    int remoteDropKind() const { return m_remoteDropKind; }

    void dragEnterEvent(QDragEnterEvent *event);
    void dragMoveEvent(QDragMoveEvent *event);
    void dragLeaveEvent(QDragLeaveEvent *event);
    void dropEvent(QDropEvent *event);

    ZProgramEditWidget::E_DropRet dropMediaProcess(ZMediaItemBase *item, const QPointF &point, bool);
    ZProgramFileItemBase *addMedia(ZMediaItemBase *item, const QPointF &canvasPoint);
    ZProgramFileItemBase *addMediaInRect(ZMediaItemBase *item, PointRect rect, float angle, bool keepRatio);
    bool replaceMedia(const QList<ZProgramFileItemBase *> &files, ZMediaItemBase *item, bool, bool, bool);
    QString getFileGuidOnPos(const QPointF &point) const;
    static QSize displaySizeOf(ZMediaItemBase *item);

    int onDrogTest(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint, bool onlyReplace);
    void onDropFileToCanvars(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint);

private:
    ZRenderRectBase *fileTargetAt(const QPointF &viewPoint) const;
    ZRenderRectBase *screenTargetAt(const QPointF &viewPoint) const;
    ZRenderRectBase *batchTargetAt(const QPointF &viewPoint) const;
    int dropKindAt(const QPointF &viewPoint) const;
    ZMediaItemBase *realItemOf(ZMediaItemBase *item, bool mediaGroupByName);
    void fillScreen(ZMediaItemBase *item, ZMonitorItem *screen);

    ZProgramEditWidget *m_w;
    ZProgramEditBars &m_bars;
    int m_dropKind = ZProgramEditWidget::DropNone;
    int m_remoteDropKind = ZProgramEditWidget::DropNone;
};
