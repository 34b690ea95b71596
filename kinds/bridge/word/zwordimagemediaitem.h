#pragma once

#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/zpagefolder.h"

// A Word document (0x2000, "zmedia/word") shown as the page pictures that the document player
// writes into its office cache; a cache marked finished by "done.txt" is shown at once without
// the player. Ready once "1.png" reads (tried every 100 ms for 2000 ms). Main thread, except the
// frames.
class ZV_EXPORT ZWordImageMediaItem : public ZOfficeMedia
{
    Q_OBJECT

public:
    explicit ZWordImageMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr);

    // The pictures of the page folder.
    int pageCount() const override;
    // Engine thread: the page, a cross-fade or nothing new.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;
    bool load() override;
    // A pack that differs from the item's own: its settings through WordSetting, its name.
    void updateFromPack(const ZDataPack &pack) override;
    // The office cache of the document ("office_cache").
    QString pageFolder() const { return m_pages.path(); }

private:
    void loadFirstPage();

    ZPageFolder m_pages;
};
