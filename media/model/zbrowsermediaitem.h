#pragma once

#include <QMutex>
#include <QSharedPointer>
#include <memory>

#include "browserparams.h"
#include "zcoreimagemediaitembase.h"

class ZBrowserDispacher;
class ZMediaGroup;
class ZPageSegment;

// A web page (0x1000): its settings record and the address it shows. With the office server
// running, its page player renders the pages into the page segment keyed by the item's GUID:
// loading (2) until the player reports, then ready (3) with the player's render size, or failed
// (4) with the reason. Without a server it fails at once. Main thread, except the frames.
class ZV_EXPORT ZBrowserMediaItem : public ZCoreImageMediaItemBase
{
    Q_OBJECT

public:
    // A record of size 0 x 0 renders at 1920 x 1080.
    ZBrowserMediaItem(const QString &guid, const BrowserParams &params);

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZBrowserMediaItem *create(ZMediaGroup *group, const QString &guid, const BrowserParams &params);
    // The item of a saved pack ("resourceid", "name", "browserStream"), owned by the caller.
    static ZMediaItemBase *createFromPack(ZDataPack pack);

    const BrowserParams &browserParams() const { return m_params; }
    // Takes the pages, current page, window and render size; the key stays and the page is hidden.
    void applyBrowserParams(const BrowserParams &params);

    // "browserStream" (the record's Base64 text), then the base keys with the current address.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its address, its name (announced) and its record.
    void updateFromPack(const ZDataPack &pack) override;
    // The current page.
    QString path() const override { return m_params.url; }
    // With no page player to load it, the address counts as loaded at once.
    void setPath(const QString &path) override;
    // Pool thread: the page player is asked for on the main thread; without an office server
    // the item fails (state 4).
    bool initMedia() override;
    // Engine thread: the newest frame of the page segment; a null image when nothing is new.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;
    // The page player's handle once asked for; main thread.
    QSharedPointer<ZBrowserDispacher> browserDispacher() const { return m_dispatcher; }
    // The page player ends with the item.
    ~ZBrowserMediaItem() override;

private:
    void startPlayer();
    void onTransDone(int result, const QString &text);
    void onLoadFinished(const QString &title, const QImage &image, const QString &url);

    BrowserParams m_params;
    QSharedPointer<ZBrowserDispacher> m_dispatcher;
    // The segment and the last frame, shared with the engine's thread under the lock.
    QMutex m_frameLock;
    std::unique_ptr<ZPageSegment> m_segment;
    QImage m_frame;
    QImage m_handed;
};
