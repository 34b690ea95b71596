#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"
#include "base/toolkit/uilib/zprogresswidget.h"

class QTimer;
class QVBoxLayout;
class IZorvanePlaylist;
class ZMediaItemBase;
class ZPlayListMediaItem;
class ZProgramFileItemBase;

// The state record of one progress display, as the progress widget keeps it.
using st_PlayProgressInfo = ZUILIB::ProgressInfo;

// One row of the play-progress page: the progress of a program file, or for a playlist file a
// whole-list widget followed by one widget per entry. It polls the position (every 50 ms while
// playing, 500 ms otherwise, never while seeking), follows the file's play state and the model's
// messages, and turns play, pause and seek into user operations and commands. The file may go
// at any time: every use asks the registry first. GUI thread.
class ZV_EXPORT ZPlayProgressItem : public QWidget
{
    Q_OBJECT

public:
    ZPlayProgressItem(ZProgramFileItemBase *file, QWidget *parent = nullptr);
    ~ZPlayProgressItem() override;

    // The record of a file item (plain or whole playlist).
    static st_PlayProgressInfo infoOfFile(ZProgramFileItemBase *file);
    // The record of playlist entry i; false when the entry's media is not registered.
    static bool infoOfEntry(ZPlayListMediaItem *playlist, int i, bool locked, st_PlayProgressInfo *info);

    // The file while it is alive, else null.
    ZProgramFileItemBase *file() const;
    // The whole-list widget of a playlist file, else null.
    ZUILIB::ZProgressWidget *wholeListWidget() const { return m_parentWidget; }
    // The plain widget, or the entry widgets in entry order.
    const QList<ZUILIB::ZProgressWidget *> &progressWidgets() const { return m_widgets; }
    ZUILIB::ZProgressWidget *activeWidget() const { return m_active; }
    int pollInterval() const;

    // Disables or enables every widget.
    void setLocked(bool locked);
    // The selected mark of the whole-list widget or the one widget.
    void setSelected(bool selected);

signals:
    void willDeletedSignal();
    void seekedSignal(qint64 position);

public slots:
    void onSetCurPlayTime(int time);
    void onPlayCtrlBtnClicked(bool play);
    void onUnfoldBtnClicked(bool unfold);
    void onTimeOut();
    void clear();
    void onPlayStateChanged(int state);
    void onItemThumbChanged();
    void mediaStateChanged();

protected:
    void customEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ZPlayListMediaItem *playlistMedia() const;
    IZorvanePlaylist *enginePlaylist() const;
    bool isPlaylist() const { return m_parentWidget != nullptr; }
    ZUILIB::ZProgressWidget *addWidget(const st_PlayProgressInfo &info, int countMode);
    void makeActive(ZUILIB::ZProgressWidget *widget);
    void refreshFromModel();
    static int countModeSetting();

    ZProgramFileItemBase *m_file = nullptr;
    QPointer<ZMediaItemBase> m_media;
    QList<ZUILIB::ZProgressWidget *> m_widgets;
    ZUILIB::ZProgressWidget *m_parentWidget = nullptr;
    ZUILIB::ZProgressWidget *m_active = nullptr;
    QTimer *m_pollTimer = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
