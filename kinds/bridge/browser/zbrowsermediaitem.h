#pragma once

#include <QMutex>
#include <QSharedPointer>
#include <QVariant>
#include <atomic>
#include <memory>

#include "model/media/browserparams.h"
#include "model/media/zcoreimagemediaitembase.h"

class ZBrowserDispacher;
class ZMediaGroup;
class ZPageSegment;

// A web page (0x1000): its page player PageHost renders the pages into the page segment keyed by
// the item's GUID, and the item hands those frames to the engine. Loading (2) until PageHost
// reports, ready (3) with PageHost's render size once the segment is attached, failed (4) with the
// reason. Page loads rename the item; the page is muted while no program holds the item. Main
// thread, except produce.
class ZV_EXPORT ZBrowserMediaItem : public ZCoreImageMediaItemBase
{
    Q_OBJECT

public:
    // A record of size 0 x 0 renders at 1920 x 1080.
    ZBrowserMediaItem(const QString &guid, const BrowserParams &params);
    // PageHost is told to quit; the segment is detached.
    ~ZBrowserMediaItem() override;

    // The item under the GUID, added last to the group (null: no parent) without notification.
    static ZBrowserMediaItem *create(ZMediaGroup *group, const QString &guid, const BrowserParams &params);
    // The item of a saved pack ("resourceid", "name", "browserStream"), owned by the caller.
    static ZMediaItemBase *createFromPack(ZDataPack pack);

    const BrowserParams &browserParams() const { return m_params; }
    // Takes the pages, current page, window and render size (the key stays, hidden; the picture
    // takes the render size, as a confirmed settings dialog does), and sends the record to PageHost.
    void applyBrowserParams(const BrowserParams &params);
    // PageHost shows its window for the operator to edit the pages.
    void enterSetting();

    // "browserStream" (the record's Base64 text), then the base keys with the current address.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its address loaded, its name (announced), its record.
    void updateFromPack(const ZDataPack &pack) override;
    // The current page.
    QString path() const override { return m_params.url; }
    // PageHost loads the address; it is taken once PageHost reports the load. Without a page
    // player it is taken at once.
    void setPath(const QString &path) override;
    // Pool thread: PageHost is started on the item's thread; without an office server the item
    // fails (state 4).
    bool initMedia() override;
    // The page is silent while no program holds the item.
    void onHoldersChanged(bool hasHolders) override;
    // Engine thread: the newest frame of the page segment into the request; nothing when the
    // expected buffer was taken already.
    void produce(IZorvaneFile *file, void *request, CMediaSample *sample) override;

    // The page player's handle once asked for; main thread.
    QSharedPointer<ZBrowserDispacher> browserDispacher() const { return m_dispatcher; }
    // Whether a whole frame was asked of PageHost and has not arrived; any thread.
    bool wholeImagePending() const { return m_wholePending.load(); }

public slots:
    void transDone(int result, QString reason);
    void onLoadFinished(QString title, QImage image, QString url);
    QVariant settingDone(BrowserParams params);

private:
    void startPlayer();
    // Copies the pages, window and render size of a record; the key stays, hidden becomes true.
    void takeRecord(const BrowserParams &params);
    // takeRecord, and the item's picture size becomes the record's render size.
    void takeSettings(const BrowserParams &params);

    BrowserParams m_params;
    QSharedPointer<ZBrowserDispacher> m_dispatcher;
    // The segment and the dispatcher as the engine's thread sees them, under the lock.
    QMutex m_frameLock;
    std::unique_ptr<ZPageSegment> m_segment;
    QSharedPointer<ZBrowserDispacher> m_frameDispatcher;
    std::atomic<bool> m_wholePending{false};
};
