#pragma once

#include "browserparams.h"
#include "zcoreimagemediaitembase.h"

class ZMediaGroup;

// A web page (0x1000): its settings record and the address it shows. The page player program
// that renders the pages is not part of this build, so the item reports itself failed once its
// object is prepared and shows the failure picture. Main thread.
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
    // Pool thread: no page player can render the pages, so the item fails (state 4).
    bool initMedia() override;

private:
    BrowserParams m_params;
};
