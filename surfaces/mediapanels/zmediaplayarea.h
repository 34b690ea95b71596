#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>

#include "base/core/zglobal.h"
#include "model/media/zmediaitembase.h"

class QLabel;
class QPainter;
class ZMediaItemBase;

// The picture part of a thumbnail tile: a native child window the tile paints (loading text,
// thumbnail, damaged-file picture, pre-plan badges) or the preview player draws into. GUI thread.
class ZV_EXPORT ZMediaPlayArea : public QFrame
{
    Q_OBJECT

public:
    explicit ZMediaPlayArea(QWidget *parent = nullptr);

    void setMediaItem(ZMediaItemBase *item);
    ZMediaItemBase *mediaItem() const;
    // Red (Qt::red) or green for any other colour.
    void setCacheIndicatorColor(const QColor &color);
    QLabel *loadingLabel() const { return m_loadingLabel; }
    QLabel *cacheIndicator() const { return m_cacheIndicator; }

    // The rectangle of a w x h picture centred in an area of the size (integer halving).
    static QRect centredRect(const QSize &area, const QSize &picture);
    // Where and how big a thumbnail of the size is drawn in the area: unscaled and centred when
    // smaller both ways, 45 x 45 centred for 60 x 60, else the whole area.
    static QRect thumbnailRect(const QSize &area, const QSize &thumbnail);
    // The picture of the output pre-plan's badge, chosen by the user's language when the first
    // pre-plan is drawn; empty before.
    static QString outputBadgePicture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawThumbnail(QPainter &painter);
    void drawFailedPicture(QPainter &painter);
    void drawPrePlanBadges(QPainter &painter);

    QPointer<ZMediaItemBase> m_item;
    QLabel *m_loadingLabel;
    QLabel *m_cacheIndicator;
};
