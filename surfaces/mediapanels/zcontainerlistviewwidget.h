#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include "surfaces/mediapanels/zcontainerwidgetbase.h"

class QDrag;
class QLabel;
class QListWidgetItem;
class QMimeData;
class ZContainerList;
class ZProgramLibItemWidget;
class ZProgramListItemWidget;
class ZProgreamListDispItem;

// A page of the program library: one row per folder of its library, the current folder, the
// keyboard shortcuts, the clipboard of cut and copied nodes, and dragging folders and programs
// within the page. Main thread only; the page's mutex is taken before a row's.
class ZV_EXPORT ZContainerListViewWidget : public ZContainerWidgetBase
{
    Q_OBJECT

public:
    // Drop positions.
    enum DropPosition { NoPosition = 0, Before = 1, Into = 2, After = 3 };

    explicit ZContainerListViewWidget(QWidget *parent = nullptr);
    ~ZContainerListViewWidget() override;

    void addGroup(ZMediaGroup *folder) override;
    void removeGroup(ZMediaGroup *folder) override;
    void addItem(ZMediaItemBase *item) override;
    void removeItem(ZMediaItemBase *item, bool lock) override;
    ZMediaGroup *currentGroup() override { return m_currentGroup; }

    // Per row in list order: the row when current, then its selected programs in selection order.
    QList<ZProgramLibItemWidget *> selectedItemWidgets() const;
    // Replaces only the list of the mode (0 cut, 1 copy).
    void setClipboard(int mode, const QStringList &guids);
    QMap<int, QStringList> clipboard() const { return m_clipboard; }
    void clearClipboard() { m_clipboard.clear(); }

    // Return: opens the one selected program on the stage "RealMode" names.
    void openSelectedProgram();
    // The rows in list order.
    QList<ZProgramListItemWidget *> rows() const;
    ZProgramListItemWidget *rowOf(const ZMediaGroup *folder) const;
    ZContainerList *folderList() const { return m_folderList; }
    // Every row's number and its entries' numbers again.
    void renumber();
    // Rows and entries follow the library's folders and programs again, in its order (moves of
    // nodes announce no single changes).
    void resync();

    // --- Dragging ---
    // The drag's data: the current folder's format and GUID, then one grown format per program the
    // row recorded as selected (the record is used up). Null when nothing is dragged. thumbnail
    // receives the last program's drag picture.
    QMimeData *buildDragData(QPixmap *thumbnail);
    void startDrag();
    // -1 outside; 0 upper half, 1 lower half (3 and 4 when halves is false); -1 in the middle line.
    static int hitPosition(const QRect &rect, const QPoint &p, bool halves);
    void showDropIndicator(const QRect &rect, bool into, const QPoint &pointer, bool line);
    void hideDropIndicator();
    QString dropTargetGuid() const { return m_dropGuid; }
    bool dropTargetIsHead() const { return m_dropOnHead; }
    int dropPosition() const { return m_dropPosition; }
    QWidget *overlay() const { return m_overlay; }
    QList<QLabel *> indicatorLines() const { return {m_lineTop, m_lineLeft, m_lineRight, m_lineBottom}; }

public slots:
    void onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Message 1158: row 0 becomes current.
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void initShortcut();
    ZProgramListItemWidget *rowAt(QListWidgetItem *item) const;
    void clearDropTarget();
    void renumberLocked();
    // Takes the row out of the list (deleted later); its folder is no longer current.
    void dropRow(ZProgramListItemWidget *row);

    QList<QPointer<ZProgramListItemWidget>> m_rows;
    QPointer<ZMediaGroup> m_currentGroup;
    ZContainerList *m_folderList = nullptr;
    QPoint m_pressPos;
    mutable QMutex m_mutex;
    QLabel *m_lineTop = nullptr;
    QLabel *m_lineLeft = nullptr;
    QLabel *m_lineRight = nullptr;
    QLabel *m_lineBottom = nullptr;
    QWidget *m_overlay = nullptr;
    QString m_dropGuid;
    QListWidgetItem *m_dropItem = nullptr;
    bool m_dropOnHead = false;
    int m_dropPosition = NoPosition;
    QMap<int, QStringList> m_clipboard;
};
