#pragma once

#include <QModelIndex>
#include <QWidget>

#include "model/audio/audioplayitem.h"
#include "model/audio/zaudioplayer.h"
#include "surfaces/audiopanels/zaudioplaylistview.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTimer;
class ZSlider;
namespace ZUILIB {
class ZToolButton;
}

// "hh:mm:ss" of milliseconds (hours not wrapped); "--:--:--" for a negative time.
ZV_EXPORT QString formatPlayTime(qint64 ms);

// The operator's background-music panel: the playing entry's name, mode, position and length, a
// progress slider, transport and volume, and the list with its menus. It keeps no list of its
// own: it shows the manager through its signals and changes it through the audio commands (adding
// files and moving rows are asked of the manager).
class ZV_EXPORT ZAudioPlayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZAudioPlayWidget(QWidget *parent = nullptr);
    ~ZAudioPlayWidget() override;

    // Files and folders into the list, inside the busy overlay (messages 2618 and 2619); the new
    // rows become the selection.
    void addPlayListItems(const QStringList &paths);
    void setPlayingAudioMode(int mode);
    void setPlayingAudioName(const QString &name);
    void updateListPlayingIndex();
    static AudioPlayListItem__ toAudioPlayListItem(const AudioPlayItem__ &item);
    static QList<AudioPlayListItem__> toAudioPlayListItems(const QList<AudioPlayItem__> &items);
    // The three file filters joined "%1;;%2;;%3".
    static QString fileFilters();

    ZAudioPlayListView *listView() const { return m_list; }
    ZAudioPlayListModel *model() { return &m_model; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initUI();
    void initMenu();
    void initConect();
    void initTimerTip();
    QString guidAt(int index) const;
    // The GUIDs of the selected rows, taken before a modal dialog moves them.
    QStringList selectedGuids() const;
    void showTip(int x);

    void onListContextMenu(const QPoint &point);
    void onListItemDropined(const QStringList &paths);
    void onListItemOrderChanged(int insertIndex, const QList<int> &rows);
    void onPlayItemAction();
    void onLocationItemAction();
    void onConfigItemAction();
    void onConfigItemsAction();
    void onDeleteItemAction();
    void onModeItemAction(QAction *action);
    void onDeleteItemsAction();
    void onAddItemsAction();
    void onResetItemsAction();
    void onPlayListChanged();
    void onPlayListItemChanged(int index);
    void onPlayingChanged(int index);
    void onPlayProgressChanged(int progress);
    void onPlayPositionChanged(qint64 ms);
    void onPlayDurationChanged(qint64 ms);
    void onPlayStateChanged(ZAudioPlayer::State state);
    void onPlayVolumeChanged(int volume);
    void onPlayMuteChanged(bool muted);
    void onPlayFailed(int index);
    // The name line: the text in the colour, cut to the room with the whole text as its tip.
    void showNameLine(const QString &text, const QString &colour);
    void onPlayClicked();
    void onStopClicked();
    void onDoubleClicked(const QModelIndex &index);
    void onProgressMoved(int value);
    void onProgressChanged(int value);

    ZAudioPlayListModel m_model;
    ZAudioPlayListDelegate m_delegate;
    QLabel *m_lbPlaylong = nullptr;
    QLabel *m_lbPlayMode = nullptr;
    QLabel *m_lbTimelong = nullptr;
    QLabel *m_lbName = nullptr;
    ZSlider *m_sdPlay = nullptr;
    ZSlider *m_sdVol = nullptr;
    ZUILIB::ZToolButton *m_btnPlay = nullptr;
    ZUILIB::ZToolButton *m_btnStop = nullptr;
    ZUILIB::ZToolButton *m_btnVol = nullptr;
    ZUILIB::ZToolButton *m_btnAdd = nullptr;
    ZUILIB::ZToolButton *m_btnDel = nullptr;
    ZUILIB::ZToolButton *m_btnReset = nullptr;
    ZAudioPlayListView *m_list = nullptr;
    QMenu *m_oneMenu = nullptr;
    QMenu *m_manyMenu = nullptr;
    QMenu *m_emptyMenu = nullptr;
    QActionGroup *m_modes = nullptr;
    QAction *m_modeNext = nullptr;
    QAction *m_modeLoop = nullptr;
    QAction *m_modeStop = nullptr;
    QTimer *m_tipTimer = nullptr;
    bool m_tipVisible = false;
};
