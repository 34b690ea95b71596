#pragma once

#include <QAbstractListModel>
#include <QItemDelegate>
#include <QLine>
#include <QListView>
#include <QMetaType>

#include "base/core/zglobal.h"

// One row of the background-music list as the panel shows it.
struct ZV_EXPORT AudioPlayListItem__
{
    QString name;
    QString durationText;
    char shortCut = 0;
    int mode = 0;
    bool playing = false;
    bool played = false;
    bool missing = false;
};
Q_DECLARE_METATYPE(AudioPlayListItem__)

// The rows of the list; the panel fills it and resets it afterwards (the setters emit nothing).
class ZV_EXPORT ZAudioPlayListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ZAudioPlayListModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // The row's record for the display role; invalid otherwise.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Replaces every row.
    void setModelDatas(const QList<AudioPlayListItem__> &items);
    // Replaces one row; a bad index is logged and ignored.
    void setModelData(int index, const AudioPlayListItem__ &item);
    // Clears every playing mark, then marks the row (a bad index leaves all clear).
    void setModelPlayingIndex(int index);
    // Begins and ends a reset of any item model.
    static void resetModel(QAbstractItemModel *model);

private:
    QList<AudioPlayListItem__> m_items;
};

// The list: drags rows to a new place and takes files dropped from the desktop; it only reports.
class ZV_EXPORT ZAudioPlayListView : public QListView
{
    Q_OBJECT

public:
    static constexpr const char *kMimeType = "zorvane/audioplay/viewitems";
    explicit ZAudioPlayListView(QWidget *parent = nullptr);
    int insertIndex() const { return m_insertIndex; }
    QLine dropLine() const { return m_line; }

signals:
    void itemOrderChanged(int insertIndex, QList<int> itemIndexs);
    void itemDropined(QStringList filePaths);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QLine m_line;
    int m_insertIndex = -1;
};

// Paints a row: name, hot-key badge, mode picture, duration, and the playing, played and missing marks.
class ZV_EXPORT ZAudioPlayListDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit ZAudioPlayListDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_rowHeight = 32;
};
