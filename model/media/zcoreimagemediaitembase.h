#pragma once

#include <QImage>
#include <atomic>

#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmemoryimageproducer.h"

// Items whose one engine object is a memory-image file: the item draws the pictures itself and
// hands them to the engine when it asks (produce, on the engine's thread).
class ZV_EXPORT ZCoreImageMediaItemBase : public ZCoreSingleCoreMediaItemBase, public ZMemoryImageProducer
{
    Q_OBJECT

public:
    ZCoreImageMediaItemBase(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    explicit ZCoreImageMediaItemBase(std::shared_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);
    // The object still held is closed here, while this class's hooks still run.
    ~ZCoreImageMediaItemBase() override;

    // Whether the frames' alpha is used (pixel format 1, else 0). Any thread.
    virtual bool hasAlpha() const { return true; }
    // The picture to show now (32 bits per pixel); a null image here. Engine thread: must be safe
    // to call there.
    virtual const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true);
    // The current picture's first scan line and its size; null (size not written) for a null image.
    virtual const uchar *frameBits(IZorvaneFile *file, bool wantsPixels, int &width, int &height);
    // The has-holders flag changed. Main thread or the holder's.
    virtual void onHoldersChanged(bool hasHolders) { Q_UNUSED(hasHolders) }

    // 1 for no file object; else the engine's open of a memory image named by the resource id
    // at the record's size, live, not pushed.
    long openCore(IZorvaneMedia *core) override;
    // Fills the request (a MEMORY_IMAGE_INFO) by the initialisation state: the failure picture
    // in 4, no pixels in 2, the current picture otherwise.
    void produce(IZorvaneFile *file, void *request, CMediaSample *sample) override;
    // Recomputes the has-holders flag; onHoldersChanged sees each change once.
    void updateHasHolders();
    bool hasHolders() const { return m_hasHolders.load(); }

    // The picture shown by items that failed (loaded and converted once).
    static const QImage &failurePicture();

private:
    void setupImage();

    std::atomic<bool> m_hasHolders{false};
};
