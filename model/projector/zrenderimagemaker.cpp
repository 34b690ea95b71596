#include "model/projector/zrenderimagemaker.h"

#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>

#include "engine/core/memoryimageinfo.h"
#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagewarp.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanefile.h"
#include "base/core/zshowengine.h"

namespace {

constexpr int kGridSide = 1024;

} // namespace

ZRenderImageMaker::ZRenderImageMaker(QObject *parent) : QObject(parent)
{
}

ZRenderImageMaker::~ZRenderImageMaker() = default;

IZorvaneFile *ZRenderImageMaker::openCoreFile(const char16_t *name, int width, int height)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneFile *file = nullptr;
    if (!engine || engine->CreateFileW(&file) < 0 || !file)
        return nullptr;
    m_file = file;
    file->Pause(0);
    file->OpenMemoryImage(name, width, height, 1, 0);
    return file;
}

void ZRenderImageMaker::releaseCoreFile()
{
    IZorvaneFile *file = m_file;
    if (!file)
        return;
    m_file = nullptr;
    file->Close();
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->RemoveFile(file);
    file->Release();
}

void ZRenderImageMaker::describe(void *request, const unsigned char *pixels, int width, int height)
{
    auto *info = static_cast<MEMORY_IMAGE_INFO *>(request);
    info->timestamp = 0;
    info->duration = 0;
    info->colorType = CDT_BGRA;
    info->endOfStream = 0;
    info->width = width;
    info->rowSize = 4 * width;
    info->height = height;
    info->pixels = pixels;
}

void ZRenderImageMaker::pace()
{
    QThread::msleep(10);
}

ZDeforGridOutputRender::ZDeforGridOutputRender(const std::shared_ptr<CImageWarp> &warp) : m_warp(warp)
{
    m_buffer = QByteArray(kGridSide * kGridSide * 4, '\0');
}

IZorvaneFile *ZDeforGridOutputRender::coreFile()
{
    return openCoreFile(u"Grid", kGridSide, kGridSide);
}

void ZDeforGridOutputRender::produce(IZorvaneFile *, void *request, CMediaSample *)
{
    if (!request)
        return;
    {
        QReadLocker lock(&m_lock);
        auto *pixels = reinterpret_cast<unsigned char *>(m_buffer.data());
        if (m_warp)
            m_warp->GetGridPic(pixels);
        describe(request, pixels, kGridSide, kGridSide);
    }
    pace();
}

void ZDeforGridOutputRender::setWarp(const std::shared_ptr<CImageWarp> &warp)
{
    QWriteLocker lock(&m_lock);
    m_warp = warp;
}

ZDeforGridWinRender::ZDeforGridWinRender(const std::shared_ptr<CImageWarp> &warp, int width, int height)
    : m_warp(warp), m_width(qMax(1, width)), m_height(qMax(1, height))
{
    m_slots[0] = QByteArray(m_width * m_height * 4, '\0');
}

IZorvaneFile *ZDeforGridWinRender::coreFile()
{
    return openCoreFile(u"Grid", kGridSide, kGridSide);
}

void ZDeforGridWinRender::produce(IZorvaneFile *, void *request, CMediaSample *)
{
    if (!request)
        return;
    {
        QReadLocker lock(&m_lock);
        if (m_resized) {
            m_slots[m_slot].clear();
            m_slot = (m_slot + 1) % 2;
            m_slots[m_slot] = QByteArray(m_width * m_height * 4, '\0');
            m_resized = false;
        }
        auto *pixels = reinterpret_cast<unsigned char *>(m_slots[m_slot].data());
        int w = 0, h = 0;
        if (m_warp)
            m_warp->GetWindowSize(&w, &h);
        // Only a warp of the maker's size draws into the buffer
        if (m_warp && w == m_width && h == m_height)
            m_warp->GetWinGridPic(pixels);
        describe(request, pixels, m_width, m_height);
    }
    pace();
}

void ZDeforGridWinRender::resize(int width, int height)
{
    QWriteLocker lock(&m_lock);
    m_width = qMax(1, width);
    m_height = qMax(1, height);
    m_resized = true;
    if (m_warp)
        m_warp->ChangeRange(m_width, m_height);
}

void ZDeforGridWinRender::setWarp(const std::shared_ptr<CImageWarp> &warp)
{
    QWriteLocker lock(&m_lock);
    m_warp = warp;
    if (m_warp)
        m_warp->ChangeRange(m_width, m_height);
}

ZMergeAdjustOutputRender::ZMergeAdjustOutputRender(const std::shared_ptr<CColorAdjust> &blend, int width, int height)
    : m_blend(blend), m_width(qMax(1, width)), m_height(qMax(1, height))
{
    m_buffer = QByteArray(m_width * m_height * 4, '\0');
}

IZorvaneFile *ZMergeAdjustOutputRender::coreFile()
{
    return openCoreFile(u"Adjust", m_width, m_height);
}

void ZMergeAdjustOutputRender::produce(IZorvaneFile *, void *request, CMediaSample *)
{
    if (!request)
        return;
    auto *pixels = reinterpret_cast<unsigned char *>(m_buffer.data());
    int w = 0, h = 0;
    if (m_blend)
        m_blend->GetImageSize(&w, &h);
    if (m_blend && w == m_width && h == m_height)
        m_blend->GetPic(pixels);
    describe(request, pixels, m_width, m_height);
    pace();
}

QSize ZMergeAdjustWinRender::pictureSize(int width, int height)
{
    return QSize(width + 2 * int(0.1 * double(width)), height + 2 * int(0.1 * double(height)));
}

ZMergeAdjustWinRender::ZMergeAdjustWinRender(const std::shared_ptr<CColorAdjust> &blend, int width, int height)
    : m_blend(blend), m_width(qMax(1, width)), m_height(qMax(1, height))
{
    const QSize size = pictureSize(m_width, m_height);
    m_slots[0] = QByteArray(size.width() * size.height() * 4, '\0');
}

IZorvaneFile *ZMergeAdjustWinRender::coreFile()
{
    const QSize size = pictureSize(m_width, m_height);
    return openCoreFile(u"Adjust", size.width(), size.height());
}

void ZMergeAdjustWinRender::produce(IZorvaneFile *, void *request, CMediaSample *)
{
    if (!request)
        return;
    {
        QReadLocker lock(&m_lock);
        const QSize size = pictureSize(m_width, m_height);
        if (m_resized) {
            m_slots[m_slot].clear();
            m_slot = (m_slot + 1) % 2;
            m_slots[m_slot] = QByteArray(size.width() * size.height() * 4, '\0');
            m_resized = false;
        }
        auto *pixels = reinterpret_cast<unsigned char *>(m_slots[m_slot].data());
        int w = 0, h = 0;
        if (m_blend)
            m_blend->GetWinPicSize(&w, &h);
        if (m_blend && w == size.width() && h == size.height())
            m_blend->GetWinPic(pixels);
        describe(request, pixels, size.width(), size.height());
    }
    pace();
}

void ZMergeAdjustWinRender::resize(int width, int height)
{
    QWriteLocker lock(&m_lock);
    m_width = qMax(1, width);
    m_height = qMax(1, height);
    m_resized = true;
    if (m_blend)
        m_blend->ChangeRange(m_width, m_height);
}
