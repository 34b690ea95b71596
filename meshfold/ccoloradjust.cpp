#include "ccoloradjust.h"

#include "blendrecord.h"
#include "ccalibtool.h"
#include "cdrawmarker.h"
#include "regiontype.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace Meshfold {

namespace {

constexpr int kMaxSide = 16384;

} // namespace

class CColorAdjustImpl
{
public:
    std::vector<std::unique_ptr<RegionType>> regions;
    cv::Mat picture;
    cv::Mat windowPicture;
    cv::Mat alpha;
    int selected = -1;
    bool pointEditing = false;
    std::mutex lock;
    int w = 0, h = 0, winW = 0, winH = 0, ww = 0, wh = 0;
    CColorAdjust *owner = nullptr;
    std::vector<unsigned char> record;
    bool regionDrag = false, pointDrag = false, centreDrag = false;
    int selectedPoint = -1;
    cv::Point last{0, 0};
    cv::Point press{0, 0};
    cv::Point pressCentre{0, 0};
    int mode = 0;
    std::unique_ptr<CDrawMarker> circle;
    std::unique_ptr<CDrawMarker> rect;
    std::vector<std::vector<unsigned char>> history;
    int position = 0;

    RegionType *current() { return selected >= 0 && selected < int(regions.size()) ? regions[size_t(selected)].get() : nullptr; }

    void setWindow(int width, int height)
    {
        winW = std::max(1, width);
        winH = std::max(1, height);
        ww = winW + 2 * int(winW * 0.1);
        wh = winH + 2 * int(winH * 0.1);
    }

    void writeRecord(std::vector<unsigned char> &into)
    {
        RecordWriter out;
        out.i32(w);
        out.i32(h);
        out.i32(int(regions.size()));
        for (const auto &region : regions) {
            int s = 0;
            unsigned char *b = nullptr;
            region->OutputStorageBulk(&s, &b);
            out.i32(s);
            out.bytes(b, s);
        }
        into = std::move(out.result());
    }

    // Regions from a record (sizes checked by the caller); unsound regions are dropped.
    void load(const unsigned char *bytes, int64_t size)
    {
        regions.clear();
        RecordReader in(bytes, size);
        int32_t rw = 0, rh = 0, count = 0;
        if (!in.i32(&rw) || !in.i32(&rh) || !in.i32(&count))
            return;
        w = std::min(std::max(int(rw), 2), kMaxSide);
        h = std::min(std::max(int(rh), 2), kMaxSide);
        for (int32_t i = 0; i < count; ++i) {
            int32_t s = 0;
            const unsigned char *entry = in.i32(&s) ? in.take(s) : nullptr;
            if (!entry)
                break;
            bool ok = false;
            auto region = std::make_unique<RegionType>(entry, s, winW, winH, &ok);
            if (!ok || region->width() != w || region->height() != h)
                continue;
            region->setOwner(owner);
            regions.push_back(std::move(region));
        }
    }

    void recalcGridPic()
    {
        picture = cv::Mat::zeros(h, w, CV_8UC4);
        windowPicture = cv::Mat::zeros(wh, ww, CV_8UC4);
        for (const auto &region : regions) {
            if (region->picture.size() == picture.size())
                cv::add(picture, region->picture, picture);
            if (region->windowPicture.size() == windowPicture.size())
                cv::add(windowPicture, region->windowPicture, windowPicture);
        }
    }

    void recalcMap()
    {
        if (alpha.rows != h || alpha.cols != w || alpha.type() != CV_8UC4)
            alpha = cv::Mat(h, w, CV_8UC4);
        alpha.setTo(cv::Scalar::all(255));
        cv::Mat darkening;
        for (const auto &region : regions) {
            if (region->mask.size() != alpha.size())
                continue;
            cv::subtract(cv::Scalar::all(255), region->mask, darkening);
            cv::subtract(alpha, darkening, alpha);
        }
    }

    void recalcAll()
    {
        for (const auto &region : regions) {
            region->RedrawPics();
            region->ReCalcMask();
        }
        recalcGridPic();
        recalcMap();
    }

    void store()
    {
        std::vector<unsigned char> snapshot;
        writeRecord(snapshot);
        record = snapshot;
        if (position == int(history.size())) {
            history.push_back(std::move(snapshot));
        } else {
            history[size_t(position)] = std::move(snapshot);
            history.resize(size_t(position) + 1);
        }
        ++position;
    }

    void resetEditing()
    {
        selected = -1;
        pointEditing = false;
        regionDrag = pointDrag = centreDrag = false;
        mode = 0;
        selectedPoint = -1;
    }

    void selectLast(int state)
    {
        if (RegionType *old = current()) {
            old->state = 0;
            old->RedrawPics();
        }
        selected = int(regions.size()) - 1;
        regions.back()->state = state;
    }

    // The region found at (x, y), swapped to the end; -1 for none.
    int pick(int x, int y)
    {
        for (int i = int(regions.size()) - 1; i >= 0; --i) {
            if (!regions[size_t(i)]->Contains(x, y))
                continue;
            const int lastIndex = int(regions.size()) - 1;
            if (RegionType *old = current()) {
                old->state = 0;
                old->RedrawPics();
            }
            std::swap(regions[size_t(i)], regions[size_t(lastIndex)]);
            selected = lastIndex;
            return lastIndex;
        }
        return -1;
    }

    void add(RegionType *region)
    {
        region->UpdateCentre();
        region->setOwner(owner);
        regions.emplace_back(region);
        selectLast(1);
        pointEditing = false;
        if (mode == 1 || mode == 2) {
            region->state = mode == 1 ? 3 : 4;
            region->backup = region->points;
        }
        region->RedrawPics();
        region->ReCalcMask();
        recalcGridPic();
        recalcMap();
        store();
    }

    RegionType *band(const std::vector<std::pair<double, double>> &fractions)
    {
        auto *region = new RegionType(w, h, winW, winH);
        for (const auto &f : fractions)
            region->points.push_back({int(w * f.first), int(h * f.second)});
        region->edgeLine = {0, 1};
        region->startLine = {2, 3};
        region->endLine = {4, 5};
        return region;
    }

    void afterGeometry(RegionType *region)
    {
        region->RedrawPics();
        region->ReCalcMask();
        recalcGridPic();
        recalcMap();
    }
};

} // namespace Meshfold

using Meshfold::CColorAdjustImpl;
using Meshfold::RegionType;

CColorAdjust::CColorAdjust(int width, int height, int winWidth, int winHeight) : m_impl(new CColorAdjustImpl)
{
    m_impl->owner = this;
    m_impl->circle = std::make_unique<Meshfold::CDrawMarker>(800, 802);
    m_impl->rect = std::make_unique<Meshfold::CDrawMarker>(801, 803);
    m_impl->w = std::min(std::max(width, 2), Meshfold::kMaxSide);
    m_impl->h = std::min(std::max(height, 2), Meshfold::kMaxSide);
    m_impl->setWindow(winWidth, winHeight);
    m_impl->recalcGridPic();
    m_impl->recalcMap();
    m_impl->store();
}

CColorAdjust::CColorAdjust(int size, unsigned char *bytes, int winWidth, int winHeight) : m_impl(new CColorAdjustImpl)
{
    m_impl->owner = this;
    m_impl->circle = std::make_unique<Meshfold::CDrawMarker>(800, 802);
    m_impl->rect = std::make_unique<Meshfold::CDrawMarker>(801, 803);
    m_impl->w = 1920;
    m_impl->h = 1080;
    m_impl->setWindow(winWidth, winHeight);
    if (CheckStorageBulk(size, bytes))
        m_impl->load(bytes, size);
    m_impl->store();
    m_impl->recalcAll();
}

CColorAdjust::~CColorAdjust()
{
    delete m_impl;
}

bool CColorAdjust::CheckStorageBulk(int size, const unsigned char *bytes)
{
    Meshfold::RecordReader in(bytes, size);
    int32_t w = 0, h = 0, count = 0;
    if (!in.i32(&w) || !in.i32(&h) || !in.i32(&count))
        return false;
    if (w < 2 || h < 2 || w > Meshfold::kMaxSide || h > Meshfold::kMaxSide || count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t s = 0;
        if (!in.i32(&s) || !in.take(s))
            return false;
    }
    return true;
}

void CColorAdjust::MouseLButtonDown(int x, int y)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CColorAdjustImpl &e = *m_impl;
    RegionType *region = e.current();
    if (e.mode == 0 && e.pointEditing) {
        if (!region)
            return;
        bool inserted = false;
        const int r = region->HitTest(x, y, &inserted);
        e.selectedPoint = r;
        if (r < 0)
            return;
        region->selectedPoint = r;
        e.pointDrag = true;
        e.press = {x, y};
        if (inserted)
            e.store();
        e.afterGeometry(region);
        return;
    }
    if (e.mode == 0) {
        if (e.pick(x, y) < 0)
            return;
        region = e.current();
        region->state = 1;
        region->RedrawPics();
        e.recalcGridPic();
        e.regionDrag = true;
        e.last = e.press = {x, y};
        return;
    }
    if (!region)
        return;
    // Every press records its position, so a centre drag's release compares with it
    e.press = {x, y};
    if (std::abs(region->centre.x - x) + std::abs(region->centre.y - y) < 5) {
        e.centreDrag = true;
        return;
    }
    region->backup = region->points;
    if (e.mode == 2)
        e.pressCentre = region->centre;
}

void CColorAdjust::MouseLButtonMove(int x, int y)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CColorAdjustImpl &e = *m_impl;
    RegionType *region = e.current();
    if (e.mode == 0) {
        if (e.pointDrag && e.selectedPoint >= 0 && region && e.selectedPoint < int(region->points.size())) {
            region->points[size_t(e.selectedPoint)] = {x, y};
            e.afterGeometry(region);
        } else if (e.regionDrag && region) {
            region->MoveDelta(x - e.last.x, y - e.last.y);
            e.last = {x, y};
            e.afterGeometry(region);
        }
        return;
    }
    if (!region)
        return;
    if (e.centreDrag) {
        region->centre = {x, y};
        region->RedrawPics();
        e.recalcGridPic();
        return;
    }
    if (region->backup.size() != region->points.size())
        return;
    const cv::Point c = region->centre;
    if (e.mode == 1) {
        const double sx = double(x - e.press.x) / e.w + 1;
        const double sy = double(y - e.press.y) / e.h + 1;
        for (size_t i = 0; i < region->points.size(); ++i) {
            const cv::Point b = region->backup[i];
            region->points[i] = {Meshfold::roundHalf((b.x - c.x) * sx + c.x), Meshfold::roundHalf((b.y - c.y) * sy + c.y)};
        }
    } else {
        const double ux = e.press.x - e.pressCentre.x, uy = e.press.y - e.pressCentre.y;
        const double vx = x - e.pressCentre.x, vy = y - e.pressCentre.y;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (lu == 0 || lv == 0)
            return; // no angle: the points stay
        double a = std::acos(std::min(1.0, std::max(-1.0, (ux * vx + uy * vy) / lv / lu)));
        if (ux * vy - uy * vx < 0)
            a = -a;
        for (size_t i = 0; i < region->points.size(); ++i) {
            const double dx = region->backup[i].x - c.x, dy = region->backup[i].y - c.y;
            region->points[i] = {Meshfold::roundHalf(dx * std::cos(a) - dy * std::sin(a) + c.x),
                                 Meshfold::roundHalf(dx * std::sin(a) + dy * std::cos(a) + c.y)};
        }
    }
    // A moved scale or rotate drag is stored at its release
    e.regionDrag = true;
    e.afterGeometry(region);
}

void CColorAdjust::MouseLButtonUp(int x, int y)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CColorAdjustImpl &e = *m_impl;
    RegionType *region = e.current();
    if (e.mode == 0 && e.pointEditing && region) {
        if (e.selectedPoint == -2) {
            e.pointEditing = false;
            region->state = 1;
        } else if (e.selectedPoint == -1) {
            region->selectedPoint = -1;
        }
        if (e.selectedPoint < 0) {
            region->RedrawPics();
            e.recalcGridPic();
        }
    }
    if ((e.regionDrag || e.pointDrag || e.centreDrag) && cv::Point(x, y) != e.press)
        e.store();
    e.regionDrag = e.pointDrag = e.centreDrag = false;
}

void CColorAdjust::MouseLDblClick(int x, int y)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CColorAdjustImpl &e = *m_impl;
    if (e.mode != 0 || e.pick(x, y) < 0)
        return;
    RegionType *region = e.current();
    region->state = 2;
    e.pointEditing = true;
    e.selectedPoint = -1;
    region->selectedPoint = -1;
    region->RedrawPics();
    e.recalcGridPic();
}

void CColorAdjust::DeleteOperation()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CColorAdjustImpl &e = *m_impl;
    RegionType *region = e.current();
    if (e.pointEditing && e.selectedPoint >= 0 && region) {
        if (!region->RemovePoint(e.selectedPoint))
            return;
        region->selectedPoint = -1;
        e.selectedPoint = -1;
        e.afterGeometry(region);
        e.store();
        return;
    }
    if (e.mode == 0 && !e.pointEditing && region) {
        e.regions.erase(e.regions.begin() + e.selected);
        e.recalcGridPic();
        e.recalcMap();
        e.selected = -1;
        e.store();
    }
}

void CColorAdjust::AddLeftRegion()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->add(m_impl->band({{0, 0}, {0, 1}, {0.1, 0}, {0.1, 1}, {0.3, 0}, {0.3, 1}}));
}

void CColorAdjust::AddRightRegion()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->add(m_impl->band({{1, 0}, {1, 1}, {0.9, 0}, {0.9, 1}, {0.7, 0}, {0.7, 1}}));
}

void CColorAdjust::AddTopRegion()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->add(m_impl->band({{0, 0}, {1, 0}, {0, 0.1}, {1, 0.1}, {0, 0.3}, {1, 0.3}}));
}

void CColorAdjust::AddBottonRegion()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->add(m_impl->band({{0, 1}, {1, 1}, {0, 0.9}, {1, 0.9}, {0, 0.7}, {1, 0.7}}));
}

void CColorAdjust::AddRectRegion()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CColorAdjustImpl &e = *m_impl;
    auto *region = new RegionType(e.w, e.h, e.winW, e.winH);
    const double f[8][2] = {{0.35, 0.35}, {0.35, 0.65}, {0.65, 0.65}, {0.65, 0.35},
                            {0.2, 0.2},   {0.2, 0.8},   {0.8, 0.8},   {0.8, 0.2}};
    for (const auto &p : f)
        region->points.push_back({int(e.w * p[0]), int(e.h * p[1])});
    region->startLine = {0, 1, 2, 3};
    region->endLine = {4, 5, 6, 7};
    region->closed = true;
    e.add(region);
}

void CColorAdjust::AddElipsRegion()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->add(RegionType::makeEllipse(m_impl->w, m_impl->h, m_impl->winW, m_impl->winH));
}

bool CColorAdjust::IsRegionSelected()
{
    return m_impl->selected >= 0;
}

bool CColorAdjust::IsRegionMoveMode()
{
    return !m_impl->pointEditing && m_impl->selected >= 0;
}

bool CColorAdjust::IsRegionPointMoveMode()
{
    return m_impl->pointEditing && m_impl->selectedPoint >= 0;
}

void CColorAdjust::RegionMoveDelta(int dx, int dy)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    RegionType *region = m_impl->current();
    if (m_impl->pointEditing || !region)
        return;
    region->MoveDelta(dx, dy);
    m_impl->afterGeometry(region);
    m_impl->store();
}

void CColorAdjust::RegionPointMoveDelta(int dx, int dy)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    RegionType *region = m_impl->current();
    const int i = m_impl->selectedPoint;
    if (!m_impl->pointEditing || !region || i < 0 || i >= int(region->points.size()))
        return;
    region->points[size_t(i)] += cv::Point(dx, dy);
    m_impl->afterGeometry(region);
    m_impl->store();
}

void CColorAdjust::RegionPointMoveTo(int x, int y)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    RegionType *region = m_impl->current();
    const int i = m_impl->selectedPoint;
    if (!m_impl->pointEditing || !region || i < 0 || i >= int(region->points.size()))
        return;
    region->points[size_t(i)] = {x, y};
    m_impl->afterGeometry(region);
    m_impl->store();
}

void CColorAdjust::DisableRegion()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    if (RegionType *region = m_impl->current()) {
        region->disabled = true;
        region->ReCalcMask();
        m_impl->recalcMap();
    }
}

void CColorAdjust::EnableRegion()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    if (RegionType *region = m_impl->current()) {
        region->disabled = false;
        region->ReCalcMask();
        m_impl->recalcMap();
    }
}

void CColorAdjust::ChangeToDefaultMode()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->mode = 0;
    if (RegionType *region = m_impl->current()) {
        region->state = 1;
        region->RedrawPics();
        m_impl->recalcGridPic();
    }
}

void CColorAdjust::ChangeToScaleMode()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->mode = 1;
    m_impl->pointEditing = false;
    if (RegionType *region = m_impl->current()) {
        region->state = 3;
        region->backup = region->points;
        region->RedrawPics();
        m_impl->recalcGridPic();
    }
}

void CColorAdjust::ChangeToRotateMode()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->mode = 2;
    m_impl->pointEditing = false;
    if (RegionType *region = m_impl->current()) {
        region->state = 4;
        region->backup = region->points;
        region->RedrawPics();
        m_impl->recalcGridPic();
    }
}

bool CColorAdjust::IsScaleRotateCenter(int x, int y)
{
    RegionType *region = m_impl->current();
    return m_impl->mode != 0 && region && std::abs(region->centre.x - x) + std::abs(region->centre.y - y) < 5;
}

void CColorAdjust::ChangeRange(int winWidth, int winHeight)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->setWindow(winWidth, winHeight);
    for (const auto &region : m_impl->regions)
        region->ChangeWindow(m_impl->winW, m_impl->winH);
    m_impl->recalcGridPic();
}

void CColorAdjust::GetPic(unsigned char *buffer)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    if (buffer)
        std::memcpy(buffer, m_impl->picture.data, m_impl->picture.total() * 4);
}

void CColorAdjust::GetWinPic(unsigned char *buffer)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    if (buffer)
        std::memcpy(buffer, m_impl->windowPicture.data, m_impl->windowPicture.total() * 4);
}

unsigned char *CColorAdjust::GetAlphaMap()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    return m_impl->alpha.data;
}

CCalibTool *CColorAdjust::CalibRegionWhiteCurve()
{
    RegionType *region = m_impl->current();
    return region ? region->white() : nullptr;
}

CCalibTool *CColorAdjust::CalibRegionRedCurve()
{
    RegionType *region = m_impl->current();
    return region ? region->red() : nullptr;
}

CCalibTool *CColorAdjust::CalibRegionGreenCurve()
{
    RegionType *region = m_impl->current();
    return region ? region->green() : nullptr;
}

CCalibTool *CColorAdjust::CalibRegionBlueCurve()
{
    RegionType *region = m_impl->current();
    return region ? region->blue() : nullptr;
}

void CColorAdjust::ReCalcGridPic()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->recalcGridPic();
}

void CColorAdjust::ReCalcMap()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->recalcMap();
}

void CColorAdjust::ActiveStoreStatus()
{
    m_impl->store();
}

void CColorAdjust::StatusReset()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->regions.clear();
    m_impl->recalcGridPic();
    m_impl->recalcMap();
    m_impl->resetEditing();
    m_impl->store();
}

bool CColorAdjust::CanStatusUndo()
{
    return m_impl->position > 1;
}

bool CColorAdjust::CanStatusRedo()
{
    return m_impl->position < int(m_impl->history.size());
}

void CColorAdjust::StatusUndo()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CColorAdjustImpl &e = *m_impl;
    if (e.position <= 1)
        return;
    --e.position;
    const std::vector<unsigned char> snapshot = e.history[size_t(e.position) - 1];
    e.load(snapshot.data(), int64_t(snapshot.size()));
    e.recalcAll();
    e.resetEditing();
}

void CColorAdjust::StatusRedo()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CColorAdjustImpl &e = *m_impl;
    if (e.position >= int(e.history.size()))
        return;
    const std::vector<unsigned char> snapshot = e.history[size_t(e.position)];
    ++e.position;
    e.load(snapshot.data(), int64_t(snapshot.size()));
    e.recalcAll();
    e.resetEditing();
}

void CColorAdjust::OutputStorageBulk(int *size, unsigned char **bytes)
{
    std::vector<unsigned char> out;
    m_impl->writeRecord(out);
    Meshfold::handOut(m_impl->record, std::move(out), size, bytes);
}

void CColorAdjust::GetCircleMarkerDraw(Meshfold::CDrawMarker **marker)
{
    if (marker)
        *marker = m_impl->circle.get();
}

void CColorAdjust::GetRectMarkerDraw(Meshfold::CDrawMarker **marker)
{
    if (marker)
        *marker = m_impl->rect.get();
}

void CColorAdjust::GetImageSize(int *width, int *height)
{
    if (width)
        *width = m_impl->w;
    if (height)
        *height = m_impl->h;
}

void CColorAdjust::GetWinPicSize(int *width, int *height)
{
    if (width)
        *width = m_impl->ww;
    if (height)
        *height = m_impl->wh;
}

int CColorAdjust::RegionCount()
{
    return int(m_impl->regions.size());
}

int CColorAdjust::EditMode()
{
    return m_impl->mode;
}
