#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QSharedPointer>
#include <functional>

#include "model/media/ipagedmedia.h"
#include "model/media/zcoreimagemediaitembase.h"

class QTimer;
class QWidget;
class ZOfficeDispacher;
class ZPageFolder;
struct st_OfficeMediaStru;

// A PowerPoint (0x40), Word (0x2000), PDF (0x4000) or Excel (0x8000) document shown page by
// page: the office record, the page model (turned by hand, by command or by the page timer,
// stopping at both ends), the cross-fade of "SwitchEffLen" ms between two pages, the program file
// items that follow the document, and the states 2 loading, 3 ready, 4 failed (reason in the
// record). Each kind says how its pages are made and drawn. Main thread, except the frames.
class ZV_EXPORT ZOfficeMedia : public ZCoreImageMediaItemBase, public IPagedMedia
{
    Q_OBJECT

public:
    explicit ZOfficeMedia(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr);
    ~ZOfficeMedia() override;

    // Pages of the document; the base counts what setPageCount set (kinds without pages of their
    // own). Any thread.
    int pageCount() const override;
    void setPageCount(int count);
    // The page shown, from 0. Any thread.
    int currentPageIndex() const override;
    int currentPage() const { return currentPageIndex(); }
    // Sets the page without showing it (restored pages).
    void setCurrentPageIndex(int index);
    // The page, limited to the last one, shown with a cross-fade.
    virtual void setPage(int page);
    // The page of a page command: a page outside 0..pageCount()-1 is refused.
    virtual void gotoPage(int page);
    // One page back or on; nothing on the first or last page or with fewer than two pages.
    virtual void previousPage();
    virtual void nextPage();
    void prevPage() { previousPage(); }
    // After every change of the current page: the cross-fade starts, the picture is new, and the
    // program file items that show the document are told min(page + 1 + offset, count).
    void showPage(int page);
    // Every office item of the list one page on or back, each through a page command.
    static void nextPageAll(const QList<ZMediaItemBase *> &items);
    static void prevPageAll(const QList<ZMediaItemBase *> &items);

    // Pages turn by themselves while on, one every intervalMs (at least 1000 ms), and only while a
    // program shows the document; both kept in the record.
    void setAutoTurn(bool on, int intervalMs);
    bool isAutoTurn() const;
    bool autoPlay() const { return isAutoTurn(); }
    int turnInterval() const;
    int timeInterval() const { return turnInterval(); }
    // Whether the page timer runs.
    bool isPageTimerActive() const;
    // The pictures' colours inverted; kept in the record.
    void setInverted(bool inverted);
    bool isInverted() const;
    bool inverted() const { return isInverted(); }
    // Plays or pauses a slide show; nothing for the other kinds.
    virtual void setPlaying(bool playing) { Q_UNUSED(playing) }
    // The record's play state.
    bool optionFlag() const;
    // The record's page offset of following placements.
    int forward() const override;
    virtual void setForward(int pages);
    // Added to the page told to following placements; 0 but for slide shows.
    int followOffset() const { return m_followOffset; }
    void setFollowOffset(int offset) { m_followOffset = offset; }

    // Opens the document again (state 2, then load); nothing while it is loading.
    virtual void reload();
    // Pool thread: the kind's load runs on the item's thread; loading (2) until then.
    bool initMedia() override;
    // The file must exist; else source state 6 and the failure "文件不存在:%1". Each kind loads its
    // pages after this check. Main thread.
    virtual bool load();
    // The reason kept in the record, state 4; false.
    virtual bool setFailed(const QString &text);
    // The record takes the pages' size, state 3; true.
    bool setReady(const QSize &size);
    // The library tile shows the first page (cut to tile size) instead of the kind's icon; from
    // any thread, the picture is made on the main thread.
    void setFirstPageThumbnail(const QImage &page);
    // The document's own settings over the parent, only while it is ready (state 3). Main thread.
    void openSettings(QWidget *parent);
    // The conversion's Open mode of the item's kind: 0 Word, 1 Excel, 2 PowerPoint; -1 none.
    int conversionMode() const;
    // The document player's handle while a conversion was asked for; main thread.
    QSharedPointer<ZOfficeDispacher> officeDispacher() const { return m_dispatcher; }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }
    // The base keys, then the kind's own state under "excelStream" (Base64).
    void writePack(ZDataPack &pack) override;
    // The kind's own state.
    QByteArray extraState() const { return m_extraState; }
    void setExtraState(const QByteArray &state) { m_extraState = state; }
    // Office frames are opaque.
    bool hasAlpha() const override { return false; }
    // The engine object is opened, and the picture goes to it anew.
    long openCore(IZorvaneMedia *core) override;
    // The cross-fade's length in ms, "SwitchEffLen" as read at the last page change.
    int switchLength() const;
    // Whether a cross-fade runs now. Any thread.
    bool isSwitching() const;

    // The item of the pack's office record, by the record's type (0x40 PowerPoint with the
    // output size "rwidth" x "rheight", 0x2000 Word, 0x4000 PDF, 0x8000 Excel); null for
    // another type. The caller owns it.
    static ZMediaItemBase *createFromPack(ZDataPack pack);

protected:
    // The item's office record; null when the record is of another class.
    st_OfficeMediaStru *officeRecord() const;
    // What the frame thread is to answer now. skip: nothing new (an empty picture); otherwise
    // page, and while a cross-fade runs, fade between 0 (old page) and 1 (new page), else -1.
    struct FrameState
    {
        bool skip = false;
        int page = 0;
        double fade = -1;
    };
    // Frame thread: the state under the item's lock; a picture that is answered counts as given.
    FrameState takeFrameState(bool force);
    // Main thread: asks the office server for the document's conversion in the mode into the
    // argument (also the key under which items of one document share it); the outcome comes to
    // done on the item's thread. False (and done not called) without a server.
    bool requestConversion(int mode, const QString &argument, std::function<void(int, const QString &)> done);
    // The load of the kinds whose pictures are not drawn yet: the document player converts the
    // document into its office cache; ready with the record's size. Without an office server
    // ready at once.
    bool loadConverted();
    // Frame thread: a picture of a new size goes into the record, and the holders follow on the
    // item's thread.
    void takePictureSize(const QSize &size);
    // Engine thread: the answer of a kind whose pages are the pictures of the folder.
    const QImage &folderImage(ZPageFolder &pages);
    // A pack that differs from the item's own: its settings through WordSetting (flags 0), its
    // name announced.
    void applySettingsPack(const ZDataPack &pack);

private:
    void turnOnePage();
    void startPageTimer();

    mutable QMutex m_pageLock;
    QTimer *m_pageTimer = nullptr;
    QTimer *m_transition = nullptr;
    // Under m_pageLock: read by the frame thread.
    int m_currentPage = 0;
    bool m_delivered = false;
    bool m_switching = false;
    QElapsedTimer m_switchStart;
    int m_switchLength = 0;
    int m_pageCount = 0;
    int m_followOffset = 0;
    // The frame thread's own: the size of the last picture answered.
    QSize m_pictureSize;
    // Mirrored into the office record when the item has one.
    bool m_autoTurn = false;
    int m_turnInterval = 10000;
    bool m_inverted = false;
    QByteArray m_extraState;
    QSharedPointer<ZOfficeDispacher> m_dispatcher;
};
