#pragma once

#include <QByteArray>
#include <QObject>
#include <QReadWriteLock>
#include <QSize>

#include <memory>

#include "model/media/zmemoryimageproducer.h"

class CColorAdjust;
class CImageWarp;
class IZorvaneFile;

// Turns a warp or blend object's current picture into the frames of an engine memory-image file
// ("Grid" or "Adjust"). Made, opened and released on the main thread; the engine asks for each
// picture on its image thread (produce), which draws the object's present state and then sleeps
// 10 ms so one maker gives at most about a hundred pictures a second.
class ZV_EXPORT ZRenderImageMaker : public QObject, public ZMemoryImageProducer
{
    Q_OBJECT

public:
    explicit ZRenderImageMaker(QObject *parent = nullptr);
    ~ZRenderImageMaker() override;

    // Creates and opens the engine file (paused, live); null when the engine gives none.
    virtual IZorvaneFile *coreFile() = 0;
    // Closes the file, takes it out of the engine and drops the maker's reference.
    void releaseCoreFile();
    IZorvaneFile *file() const { return m_file; }

protected:
    // Creates the file and opens it as a memory image of that name and size.
    IZorvaneFile *openCoreFile(const char16_t *name, int width, int height);
    // Fills the request's common fields for a width x height BGRA picture at pixels.
    static void describe(void *request, const unsigned char *pixels, int width, int height);
    static void pace();

    IZorvaneFile *m_file = nullptr;
    QByteArray m_buffer;
};

// The warp grid picture on the output: 1024 x 1024.
class ZV_EXPORT ZDeforGridOutputRender : public ZRenderImageMaker
{
    Q_OBJECT

public:
    explicit ZDeforGridOutputRender(const std::shared_ptr<CImageWarp> &warp);
    IZorvaneFile *coreFile() override;
    void produce(IZorvaneFile *file, void *request, CMediaSample *sample) override;
    // Replaces the warp (write lock).
    void setWarp(const std::shared_ptr<CImageWarp> &warp);

private:
    std::shared_ptr<CImageWarp> m_warp;
    QReadWriteLock m_lock{QReadWriteLock::Recursive};
};

// The warp grid picture of the editor's warp window, at the window's size.
class ZV_EXPORT ZDeforGridWinRender : public ZRenderImageMaker
{
    Q_OBJECT

public:
    ZDeforGridWinRender(const std::shared_ptr<CImageWarp> &warp, int width, int height);
    IZorvaneFile *coreFile() override;
    void produce(IZorvaneFile *file, void *request, CMediaSample *sample) override;
    // New window size: the warp's ChangeRange; the next picture gets a new buffer.
    void resize(int width, int height);
    // Replaces the warp, given the maker's size, under the write lock.
    void setWarp(const std::shared_ptr<CImageWarp> &warp);

private:
    std::shared_ptr<CImageWarp> m_warp;
    QReadWriteLock m_lock{QReadWriteLock::Recursive};
    int m_width;
    int m_height;
    QByteArray m_slots[2];
    int m_slot = 0;
    bool m_resized = false;
};

// The blend outline picture on the output, at the blend size.
class ZV_EXPORT ZMergeAdjustOutputRender : public ZRenderImageMaker
{
    Q_OBJECT

public:
    ZMergeAdjustOutputRender(const std::shared_ptr<CColorAdjust> &blend, int width, int height);
    IZorvaneFile *coreFile() override;
    void produce(IZorvaneFile *file, void *request, CMediaSample *sample) override;

private:
    std::shared_ptr<CColorAdjust> m_blend;
    int m_width;
    int m_height;
};

// The blend editing picture of the editor's blend window: the window plus a tenth on each side.
class ZV_EXPORT ZMergeAdjustWinRender : public ZRenderImageMaker
{
    Q_OBJECT

public:
    ZMergeAdjustWinRender(const std::shared_ptr<CColorAdjust> &blend, int width, int height);
    IZorvaneFile *coreFile() override;
    void produce(IZorvaneFile *file, void *request, CMediaSample *sample) override;
    // New editing range: the blend's ChangeRange; the next picture gets a new buffer.
    void resize(int width, int height);
    // The picture size for a range: side + 2 trunc(side / 10).
    static QSize pictureSize(int width, int height);

private:
    std::shared_ptr<CColorAdjust> m_blend;
    int m_width;
    int m_height;
    QReadWriteLock m_lock{QReadWriteLock::Recursive};
    QByteArray m_slots[2];
    int m_slot = 0;
    bool m_resized = false;
};
