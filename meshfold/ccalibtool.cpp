#include "ccalibtool.h"

#include "blendrecord.h"
#include "ccoloradjust.h"
#include "cdrawmarker.h"
#include "regiontype.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace Meshfold {

namespace {

int clampCurve(int v)
{
    return std::min(std::max(v, 0), 511);
}

} // namespace

class CCalibToolImpl
{
public:
    std::vector<cv::Point> points;
    std::vector<int> kinds;
    std::vector<cv::Point> samples;
    double basis[10][4];
    bool drag = false;
    int selected = -1;
    int picW = 0;
    int picH = 0;
    bool hasRange = false;
    cv::Mat picture = cv::Mat(0, 0, CV_8UC4);
    unsigned char table[256] = {};
    unsigned char black = 0;
    std::mutex lock;
    RegionType *region = nullptr;
    std::vector<unsigned char> record;
    unsigned char kind = 0;
    CCalibTool *red = nullptr;
    CCalibTool *green = nullptr;
    CCalibTool *blue = nullptr;
    std::vector<cv::Point> savedPoints;
    std::vector<int> savedKinds;
    unsigned char mode = 0;
    double param = 0.34;

    CCalibToolImpl()
    {
        for (int i = 0; i < 10; ++i) {
            const double t = i / 9.0;
            basis[i][0] = (1 - t) * (1 - t) * (1 - t);
            basis[i][1] = 3 * t * t * t - 6 * t * t + 4;
            basis[i][2] = -3 * t * t * t + 3 * t * t + 3 * t + 1;
            basis[i][3] = t * t * t;
        }
    }

    void resetPoints()
    {
        points = {{0, 0}, {170, 17}, {511, 256}, {511, 511}};
        kinds = {0, 1, 1, 0};
    }

    void applyParam(double p)
    {
        param = std::min(std::max(p == p ? p : 0.0, 0.0), 1.0);
        if (points.size() < 3)
            return; // only the parameter is kept without a third point
        const double a = param * 1.4835286111111112 + 0.03490655555555555;
        points[2] = {roundHalf(511 - 256 * std::sin(a)), roundHalf(511 - 256 * std::cos(a))};
    }

    void sortPoints()
    {
        const size_t n = points.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            size_t best = i;
            for (size_t j = i + 1; j < n; ++j)
                if (points[j].x < points[best].x)
                    best = j;
            if (best == i)
                continue;
            std::swap(points[i], points[best]);
            std::swap(kinds[i], kinds[best]);
            if (selected == int(i))
                selected = int(best);
            else if (selected == int(best))
                selected = int(i);
        }
    }

    int findPoint(int x, int y) const
    {
        if (picW <= 0 || picH <= 0)
            return -1;
        const int rx = roundHalf(2816.0 / picW);
        const int ry = roundHalf(2816.0 / picH);
        int found = -1;
        int best = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const int dx = std::abs(points[i].x - x);
            const int dy = std::abs(points[i].y - y);
            if (dx < rx && dy <= ry) {
                const int d = std::max(dx, dy);
                if (found < 0 || d < best) {
                    found = int(i);
                    best = d;
                }
            }
        }
        return found;
    }

    void recalcCurve()
    {
        samples.clear();
        if (points.size() == 1) {
            samples.push_back(points[0]);
            return;
        }
        std::vector<cv::Point> control;
        for (size_t i = 0; i < points.size(); ++i) {
            const bool end = i == 0 || i + 1 == points.size();
            if (end || kinds[i] == 0) {
                control.insert(control.end(), 3, points[i]);
            } else if (kinds[i] == 1) {
                control.push_back(points[i]);
            }
        }
        for (size_t j = 0; j + 3 < control.size(); ++j) {
            for (int r = 0; r < 10; ++r) {
                const double *b = basis[r];
                const double x = b[0] * control[j].x + b[1] * control[j + 1].x + b[2] * control[j + 2].x + b[3] * control[j + 3].x;
                const double y = b[0] * control[j].y + b[1] * control[j + 1].y + b[2] * control[j + 2].y + b[3] * control[j + 3].y;
                samples.push_back({roundHalf(x / 6), roundHalf(y / 6)});
            }
        }
    }

    void recalcAlpha()
    {
        if (samples.empty()) {
            black = 0;
            std::fill(table, table + 256, 255);
            return;
        }
        black = (unsigned char)std::min(std::max(int(samples[0].y / 511.0 * 255), 0), 255);
        size_t k = 0;
        for (int i = 0; i < 256; ++i) {
            const double X = i * 511.0 / 255;
            while (k < samples.size() && samples[k].x <= X)
                ++k;
            if (k >= 1 && k < samples.size()) {
                const cv::Point s0 = samples[k - 1];
                const cv::Point s1 = samples[k];
                const double v = ((double(s1.x) * s0.y - double(s1.y) * s0.x) + (s1.y - s0.y) * X) / (s1.x - s0.x) / 511 * 255;
                table[i] = (unsigned char)std::min(std::max(int(v), 0), 255);
            } else {
                table[i] = 255;
            }
        }
    }

    cv::Point toPicture(const cv::Point &p) const
    {
        return {roundHalf((picW - 1) * p.x / 511.0), roundHalf((picH - 1) * p.y / 511.0)};
    }

    void redrawPic()
    {
        if (!hasRange)
            return;
        picture = cv::Mat::zeros(picH, picW, CV_8UC4);
        if (picW <= 0 || picH <= 0 || samples.empty())
            return;
        const cv::Scalar curve(219, 239, 139, 255);
        if (samples.front().x > 0)
            cv::line(picture, toPicture({0, samples.front().y}), toPicture(samples.front()), curve, 1, cv::LINE_8);
        for (size_t i = 0; i + 1 < samples.size(); ++i)
            cv::line(picture, toPicture(samples[i]), toPicture(samples[i + 1]), curve, 1, cv::LINE_8);
        if (samples.back().x < 511)
            cv::line(picture, toPicture(samples.back()), toPicture({511, samples.back().y}), curve, 1, cv::LINE_8);
        if (mode != 1 || !region || !region->owner())
            return;
        CDrawMarker *circle = nullptr;
        CDrawMarker *rect = nullptr;
        region->owner()->GetCircleMarkerDraw(&circle);
        region->owner()->GetRectMarkerDraw(&rect);
        if (!circle || !rect)
            return;
        circle->resize(10, 10);
        rect->resize(10, 10);
        const cv::Scalar guide(200, 200, 200, 255);
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            if (kinds[i] != 1)
                continue;
            const cv::Point pulled((points[i - 1].x + 4 * points[i].x + points[i + 1].x) / 6,
                                   (points[i - 1].y + 4 * points[i].y + points[i + 1].y) / 6);
            cv::line(picture, toPicture(points[i]), toPicture(pulled), guide, 1, cv::LINE_8);
        }
        for (size_t i = 0; i < points.size(); ++i) {
            const cv::Point at = toPicture(points[i]);
            (kinds[i] == 1 ? circle : rect)->draw(picture, at.x, at.y, int(i) == selected);
        }
    }

    void syncColourTools()
    {
        if (kind != 1)
            return;
        for (CCalibTool *partner : {red, green, blue}) {
            if (!partner)
                continue;
            auto *other = static_cast<CCalibToolImpl *>(partner->implementation());
            other->points = points;
            other->kinds = kinds;
            other->mode = mode;
            other->param = param;
            if (other->selected >= int(other->points.size()))
                other->selected = -1;
            other->recalcCurve();
            other->recalcAlpha();
            other->redrawPic();
        }
    }

    void updateRegion()
    {
        if (!region)
            return;
        region->ReCalcMask();
        if (CColorAdjust *editor = region->owner())
            editor->ReCalcMap();
    }

    void chain()
    {
        recalcCurve();
        recalcAlpha();
        redrawPic();
        syncColourTools();
        updateRegion();
    }

    cv::Point toCurve(int x, int y) const
    {
        if (picW <= 0 || picH <= 0)
            return {x, y};
        return {roundHalf(x * 512.0 / picW), roundHalf(y * 512.0 / picH)};
    }

    void press(int x, int y, bool left)
    {
        if (mode != 1)
            return;
        const cv::Point c = toCurve(x, y);
        const int found = findPoint(c.x, c.y);
        if (found >= 0) {
            selected = found;
            drag = true;
            if (left)
                redrawPic();
            syncColourTools();
            updateRegion();
            return;
        }
        points.push_back(c);
        kinds.push_back(left ? 0 : 1);
        if (left)
            selected = int(points.size()) - 1;
        sortPoints();
        chain();
    }

    void move(int x, int y)
    {
        if (mode != 1 || !drag || selected < 0 || selected >= int(points.size()))
            return;
        cv::Point c = toCurve(x, y);
        if (c.x < 0 || c.x > 511 || c.y < 0 || c.y > 511) {
            if (points.size() > 1 && (c.x < -100 || c.x > 612 || c.y < -100 || c.y > 612)) {
                points.erase(points.begin() + selected);
                kinds.erase(kinds.begin() + selected);
                drag = false;
                selected = -1;
                chain();
                return;
            }
            c = {clampCurve(c.x), clampCurve(c.y)};
        }
        points[size_t(selected)] = c;
        sortPoints();
        chain();
    }
};

} // namespace Meshfold

using Meshfold::CCalibToolImpl;

CCalibTool::CCalibTool(unsigned char kind, CCalibTool *red, CCalibTool *green, CCalibTool *blue)
    : m_impl(new CCalibToolImpl)
{
    m_impl->kind = kind == 1 ? 1 : 0;
    if (m_impl->kind == 1) {
        m_impl->red = red;
        m_impl->green = green;
        m_impl->blue = blue;
    }
    m_impl->resetPoints();
    m_impl->applyParam(0.34);
    m_impl->recalcCurve();
    m_impl->recalcAlpha();
    m_impl->savedPoints = m_impl->points;
    m_impl->savedKinds = m_impl->kinds;
}

CCalibTool::CCalibTool(int size, unsigned char *bytes) : m_impl(new CCalibToolImpl)
{
    Meshfold::RecordReader in(bytes, size);
    uint8_t kind = 0;
    uint8_t mode = 0;
    double param = 0.34;
    if (in.u8(&kind) && in.u8(&mode) && in.f64(&param)) {
        m_impl->kind = kind == 1 ? 1 : 0;
        m_impl->mode = mode ? 1 : 0;
        m_impl->param = std::min(std::max(param == param ? param : 0.34, 0.0), 1.0);
        int32_t x = 0, y = 0, k = 0;
        while (in.i32(&x) && in.i32(&y) && in.i32(&k)) {
            m_impl->points.push_back({Meshfold::clampCurve(x), Meshfold::clampCurve(y)});
            m_impl->kinds.push_back(k == 1 ? 1 : 0);
        }
    }
    if (m_impl->points.empty()) {
        // A curve without points is the default curve
        m_impl->resetPoints();
        m_impl->applyParam(m_impl->param);
    }
    m_impl->recalcCurve();
    m_impl->recalcAlpha();
    m_impl->savedPoints = m_impl->points;
    m_impl->savedKinds = m_impl->kinds;
}

CCalibTool::~CCalibTool()
{
    delete m_impl;
}

void CCalibTool::ChangeRange(int width, int height)
{
    m_impl->picW = std::max(0, width);
    m_impl->picH = std::max(0, height);
    m_impl->hasRange = true;
    m_impl->redrawPic();
}

void CCalibTool::GetPic(unsigned char *buffer)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    if (!buffer || m_impl->picture.empty())
        return;
    std::memcpy(buffer, m_impl->picture.data, m_impl->picture.total() * 4);
}

void CCalibTool::MouseLButtonDown(int x, int y)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->press(x, y, true);
}

void CCalibTool::MouseRButtonDown(int x, int y)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->press(x, y, false);
}

void CCalibTool::MouseLButtonMove(int x, int y)
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->move(x, y);
}

void CCalibTool::MouseRButtonMove(int x, int y)
{
    MouseLButtonMove(x, y);
}

void CCalibTool::MouseLButtonUp(int, int)
{
    if (m_impl->mode == 1)
        m_impl->drag = false;
}

void CCalibTool::MouseRButtonUp(int x, int y)
{
    MouseLButtonUp(x, y);
}

void CCalibTool::PointDelete()
{
    std::lock_guard<std::mutex> hold(m_impl->lock);
    CCalibToolImpl &t = *m_impl;
    if (t.mode != 1 || t.selected < 0 || t.selected >= int(t.points.size()) || t.points.size() <= 1)
        return;
    t.points.erase(t.points.begin() + t.selected);
    t.kinds.erase(t.kinds.begin() + t.selected);
    t.selected = -1;
    t.drag = false;
    t.chain();
}

void CCalibTool::PointMoveDelta(double dx, double dy)
{
    CCalibToolImpl &t = *m_impl;
    if (t.mode != 1 || t.selected < 0 || t.selected >= int(t.points.size()))
        return;
    cv::Point &p = t.points[size_t(t.selected)];
    p.x = Meshfold::clampCurve(p.x + Meshfold::roundHalf(dx * 511));
    p.y = Meshfold::clampCurve(p.y - Meshfold::roundHalf(dy * 511 / 100));
    t.sortPoints();
    t.chain();
}

void CCalibTool::PointPosMaskTo(double x, double y)
{
    CCalibToolImpl &t = *m_impl;
    if (t.mode != 1 || t.selected < 0 || t.selected >= int(t.points.size()))
        return;
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 100))
        return;
    t.points[size_t(t.selected)] = {Meshfold::roundHalf(x * 511), Meshfold::roundHalf(511 - y * 511 / 100)};
    t.sortPoints();
    t.chain();
}

bool CCalibTool::IsPointMoveMode()
{
    return m_impl->selected >= 0;
}

double CCalibTool::SetAdjustMode(unsigned char mode)
{
    CCalibToolImpl &t = *m_impl;
    if (mode != 0) {
        t.mode = 1;
        t.redrawPic();
        return 0.0;
    }
    if (t.mode == 1) {
        t.mode = 0;
        t.points.clear();
        t.kinds.clear();
        t.selected = -1;
        t.resetPoints();
        t.applyParam(t.param);
        t.chain();
    }
    return t.param;
}

unsigned char CCalibTool::GetAdjustMode()
{
    return m_impl->mode;
}

void CCalibTool::SetAdjustParams(double p)
{
    m_impl->applyParam(p);
    m_impl->chain();
}

double CCalibTool::GetAdjustParam()
{
    return m_impl->param;
}

void CCalibTool::StatusReset()
{
    CCalibToolImpl &t = *m_impl;
    t.points.clear();
    t.kinds.clear();
    t.selected = -1;
    t.resetPoints();
    t.mode = 0;
    t.applyParam(0.34);
    t.chain();
}

void CCalibTool::EndWithOK()
{
    m_impl->savedPoints = m_impl->points;
    m_impl->savedKinds = m_impl->kinds;
    if (m_impl->region && m_impl->region->owner())
        m_impl->region->owner()->ActiveStoreStatus();
}

void CCalibTool::EndWithCancel()
{
    CCalibToolImpl &t = *m_impl;
    t.points = t.savedPoints;
    t.kinds = t.savedKinds;
    t.selected = -1;
    t.recalcCurve();
    t.recalcAlpha();
    // The partners follow the cancelled curve too, so the mask does not keep the edit
    t.syncColourTools();
    t.updateRegion();
    t.redrawPic();
}

unsigned char *CCalibTool::GetAlpha()
{
    return m_impl->table;
}

unsigned char CCalibTool::GetBlackAlpha()
{
    return m_impl->black;
}

void CCalibTool::OutputStorageBulk(int *size, unsigned char **bytes)
{
    Meshfold::RecordWriter out;
    out.u8(m_impl->kind);
    out.u8(m_impl->mode);
    out.f64(m_impl->param);
    for (size_t i = 0; i < m_impl->points.size(); ++i) {
        out.i32(m_impl->points[i].x);
        out.i32(m_impl->points[i].y);
        out.i32(m_impl->kinds[i]);
    }
    Meshfold::handOut(m_impl->record, std::move(out.result()), size, bytes);
}

void CCalibTool::CopyTool(void *source)
{
    if (!source || source == m_impl)
        return;
    auto *other = static_cast<CCalibToolImpl *>(source);
    m_impl->points = other->points;
    m_impl->kinds = other->kinds;
    m_impl->mode = other->mode;
    m_impl->param = other->param;
    m_impl->selected = -1;
    m_impl->recalcCurve();
    m_impl->recalcAlpha();
    m_impl->redrawPic();
}

void CCalibTool::SetRegion(Meshfold::RegionType *region)
{
    m_impl->region = region;
}

void CCalibTool::SetRedTool(CCalibTool *tool)
{
    m_impl->red = tool;
}

void CCalibTool::SetGreenTool(CCalibTool *tool)
{
    m_impl->green = tool;
}

void CCalibTool::SetBlueTool(CCalibTool *tool)
{
    m_impl->blue = tool;
}

int CCalibTool::PointCount()
{
    return int(m_impl->points.size());
}

void CCalibTool::GetPoint(int index, int *x, int *y, int *kind)
{
    if (index < 0 || index >= PointCount())
        return;
    if (x)
        *x = m_impl->points[size_t(index)].x;
    if (y)
        *y = m_impl->points[size_t(index)].y;
    if (kind)
        *kind = m_impl->kinds[size_t(index)];
}

int CCalibTool::SampleCount()
{
    return int(m_impl->samples.size());
}
