#pragma once

#include <QPixmap>
#include <QTreeWidgetItem>

#include "surfaces/mediapanels/zmediadisplaywidget.h"

class QTimer;
class ZMediaListContainer;

// A row of the media list: a display widget (menus, messages; its widget part is never shown)
// and the tree item the list paints. Shows a media item's name, type, size, duration and path in
// state colours, or a folder's name. GUI thread only.
class ZV_EXPORT ZMediaListItemWidget : public ZMediaDisplayWidget, public QTreeWidgetItem
{
    Q_OBJECT

public:
    static constexpr int LoadingIntervalMs = 200;
    static constexpr int LoadingFrames = 12;

    ZMediaListItemWidget(const QStringList &texts, ZMediaContainerBase *parent);
    ~ZMediaListItemWidget() override;

    // Fills the columns of an item or a folder and binds; true.
    bool setMediaNode(ZMediaNode *node) override;
    void updateControls() override;
    // Column 0 takes a non-empty name.
    void refreshName() override;
    void refreshGroupName() override;
    // Edits column 0 in place.
    void startRename() override;

    // The list container holding the row, or null.
    ZMediaListContainer *getContainer() const;
    bool isShow() const { return m_show; }
    void setShow(bool show) { m_show = show; }
    // The bound node's GUID, or empty.
    QString getMediaListItemGuid() const;
    // Frame index of the loading animation (null past the last); loaded once per process.
    static QPixmap getLoadingIcon(int index);
    bool isLoadingAnimated() const;

    static const QColor &failedColor();
    static const QColor &disabledColor();
    static const QColor &optimisedColor();

public slots:
    void onMediaStateChanged() override;
    void onItemThumbChanged() override;
    void onPictureOptChange(bool on);

protected:
    void setAllColumnsColor(const QColor &colour);
    void setSizeText();

private:
    void advanceLoading();
    void setLoading(bool on);
    QPixmap splitPiece(ZMediaItemBase *item) const;

    bool m_show = true;
    QTimer *m_loadingTimer;
};
