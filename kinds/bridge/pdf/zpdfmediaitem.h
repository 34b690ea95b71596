#pragma once

#include <QPointer>

#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/zpagefolder.h"

class QProcess;

// A PDF document (0x4000, "zmedia/pdf") shown as the page pictures that PageRaster (beside the
// program, started with the document and the page folder) writes at every load; ready with
// "1.png", failed "加载失败" when PageRaster crashes, runs past 120 s or leaves no first page.
// Main thread, except the frames.
class ZV_EXPORT ZPDFMediaItem : public ZOfficeMedia
{
    Q_OBJECT

public:
    explicit ZPDFMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr);
    // A PageRaster still running ends with the item.
    ~ZPDFMediaItem() override;

    int pageCount() const override;
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;
    bool load() override;
    // As the Word item: the settings through WordSetting, the name.
    void updateFromPack(const ZDataPack &pack) override;
    QString pageFolder() const { return m_pages.path(); }
    // The rasteriser: "PageRaster" in the player folder.
    static QString rasterProgram();

private:
    void onRasterEnded(bool crashed);

    ZPageFolder m_pages;
    QPointer<QProcess> m_raster;
};
