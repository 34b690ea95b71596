#include "regiontype.h"

#include "blendrecord.h"
#include "ccalibtool.h"
#include "ccoloradjust.h"
#include "cdrawmarker.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace Meshfold {

namespace {

constexpr int kMaxSide = 16384;

bool indexesSound(const std::vector<int> &line, size_t points)
{
    for (int i : line)
        if (i < 0 || size_t(i) >= points)
            return false;
    return true;
}

} // namespace

RegionType::RegionType(int width, int height, int winWidth, int winHeight) : m_w(width), m_h(height)
{
    m_red = new CCalibTool(0, nullptr, nullptr, nullptr);
    m_green = new CCalibTool(0, nullptr, nullptr, nullptr);
    m_blue = new CCalibTool(0, nullptr, nullptr, nullptr);
    m_white = new CCalibTool(1, m_red, m_green, m_blue);
    for (CCalibTool *tool : {m_white, m_red, m_green, m_blue})
        tool->SetRegion(this);
    setWindow(winWidth, winHeight);
}

RegionType::RegionType(const unsigned char *bytes, int size, int winWidth, int winHeight, bool *ok)
{
    bool sound = false;
    RecordReader in(bytes, size);
    int32_t w = 0, h = 0;
    uint8_t off = 0, shut = 0;
    CCalibTool **tools[4] = {&m_white, &m_red, &m_green, &m_blue};
    if (in.i32(&w) && in.i32(&h) && in.u8(&off) && in.u8(&shut) && w >= 2 && h >= 2 && w <= kMaxSide && h <= kMaxSide) {
        m_w = w;
        m_h = h;
        disabled = off != 0;
        closed = shut != 0;
        sound = true;
        for (CCalibTool **tool : tools) {
            int32_t s = 0;
            const unsigned char *curve = in.i32(&s) ? in.take(s) : nullptr;
            if (!curve) {
                sound = false;
                break;
            }
            *tool = new CCalibTool(s, const_cast<unsigned char *>(curve));
        }
        int32_t count = 0;
        if (sound && in.i32(&count) && count >= 0 && int64_t(count) * 8 <= in.left()) {
            for (int32_t i = 0; i < count; ++i) {
                int32_t x = 0, y = 0;
                in.i32(&x);
                in.i32(&y);
                points.push_back({x, y});
            }
        } else {
            sound = false;
        }
        for (std::vector<int> *line : {&edgeLine, &startLine, &endLine}) {
            int32_t n = 0;
            if (!sound || !in.i32(&n) || n < 0 || int64_t(n) * 4 > in.left()) {
                sound = false;
                break;
            }
            for (int32_t i = 0; i < n; ++i) {
                int32_t v = 0;
                in.i32(&v);
                line->push_back(v);
            }
        }
        if (sound) {
            const size_t n = startLine.size();
            sound = n == endLine.size() && indexesSound(edgeLine, points.size()) && indexesSound(startLine, points.size()) &&
                    indexesSound(endLine, points.size()) && (closed ? n >= 3 : (n >= 2 && !edgeLine.empty()));
        }
    }
    for (CCalibTool **tool : tools)
        if (!*tool)
            *tool = new CCalibTool(0, nullptr, nullptr, nullptr);
    for (CCalibTool *tool : {m_white, m_red, m_green, m_blue})
        tool->SetRegion(this);
    m_white->SetRedTool(m_red);
    m_white->SetGreenTool(m_green);
    m_white->SetBlueTool(m_blue);
    if (!sound) {
        m_w = std::max(2, std::min(m_w, kMaxSide));
        m_h = std::max(2, std::min(m_h, kMaxSide));
    }
    setWindow(winWidth, winHeight);
    // Not stored: a rebuilt region pivots about the mean of its points
    UpdateCentre();
    if (ok)
        *ok = sound;
}

RegionType::~RegionType()
{
    delete m_white;
    delete m_red;
    delete m_green;
    delete m_blue;
}

RegionType *RegionType::makeEllipse(int width, int height, int winWidth, int winHeight)
{
    auto *region = new RegionType(width, height, winWidth, winHeight);
    for (double radius : {0.2, 0.3}) {
        for (int i = 0; i < 40; ++i) {
            const double a = 2 * 3.1415926535 * i / 40;
            region->points.push_back(
                {roundHalf((std::cos(a) * radius + 0.5) * width), roundHalf((std::sin(a) * radius + 0.5) * height)});
        }
    }
    for (int i = 0; i < 40; ++i) {
        region->startLine.push_back(i);
        region->endLine.push_back(40 + i);
    }
    region->closed = true;
    region->UpdateCentre();
    return region;
}

void RegionType::setWindow(int winWidth, int winHeight)
{
    m_winW = std::max(1, winWidth);
    m_winH = std::max(1, winHeight);
    m_mw = int(m_winW * 0.1);
    m_mh = int(m_winH * 0.1);
    m_ww = m_winW + 2 * m_mw;
    m_wh = m_winH + 2 * m_mh;
}

void RegionType::ChangeWindow(int winWidth, int winHeight)
{
    setWindow(winWidth, winHeight);
    windowPicture = cv::Mat::zeros(m_wh, m_ww, CV_8UC4);
    drawInto(windowPicture, true);
}

void RegionType::OutputStorageBulk(int *size, unsigned char **bytes)
{
    RecordWriter out;
    out.i32(m_w);
    out.i32(m_h);
    out.u8(disabled ? 1 : 0);
    out.u8(closed ? 1 : 0);
    for (CCalibTool *tool : {m_white, m_red, m_green, m_blue}) {
        int s = 0;
        unsigned char *b = nullptr;
        tool->OutputStorageBulk(&s, &b);
        out.i32(s);
        out.bytes(b, s);
    }
    out.i32(int(points.size()));
    for (const cv::Point &p : points) {
        out.i32(p.x);
        out.i32(p.y);
    }
    for (const std::vector<int> *line : {&edgeLine, &startLine, &endLine}) {
        out.i32(int(line->size()));
        for (int v : *line)
            out.i32(v);
    }
    handOut(m_record, std::move(out.result()), size, bytes);
}

void RegionType::UpdateCentre()
{
    if (points.empty()) {
        centre = {0, 0};
        return;
    }
    double sx = 0, sy = 0;
    for (const cv::Point &p : points) {
        sx += p.x;
        sy += p.y;
    }
    centre = {roundHalf(sx / double(points.size())), roundHalf(sy / double(points.size()))};
}

void RegionType::MoveDelta(int dx, int dy)
{
    for (cv::Point &p : points)
        p += cv::Point(dx, dy);
    centre += cv::Point(dx, dy);
}

std::vector<cv::Point> RegionType::outline() const
{
    std::vector<cv::Point> polygon;
    if (closed) {
        for (int i : endLine)
            polygon.push_back(points[size_t(i)]);
        return polygon;
    }
    if (startLine.empty() || endLine.empty())
        return polygon;
    for (int i : edgeLine)
        polygon.push_back(points[size_t(i)]);
    polygon.push_back(points[size_t(startLine.back())]);
    for (auto it = endLine.rbegin(); it != endLine.rend(); ++it)
        polygon.push_back(points[size_t(*it)]);
    polygon.push_back(points[size_t(startLine.front())]);
    return polygon;
}

std::vector<cv::Point> RegionType::blackZone() const
{
    std::vector<cv::Point> polygon;
    if (closed) {
        for (int i : startLine)
            polygon.push_back(points[size_t(i)]);
        return polygon;
    }
    for (int i : edgeLine)
        polygon.push_back(points[size_t(i)]);
    for (auto it = startLine.rbegin(); it != startLine.rend(); ++it)
        polygon.push_back(points[size_t(*it)]);
    return polygon;
}

bool RegionType::Contains(int x, int y) const
{
    const std::vector<cv::Point> v = outline();
    bool inside = false;
    const size_t n = v.size();
    for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
        const int64_t xi = v[i].x, yi = v[i].y, xj = v[j].x, yj = v[j].y;
        if ((yi > y) != (yj > y)) {
            const int64_t cross = (int64_t(y) - yi) * (xj - xi) / (yj - yi) + xi;
            if (x < cross)
                inside = !inside;
        }
    }
    return inside;
}

int RegionType::EdgeDistance(const cv::Point &p, const cv::Point &q, int x, int y, double *t)
{
    const int64_t dx = q.x - p.x;
    const int64_t dy = q.y - p.y;
    const int64_t length = dx * dx + dy * dy;
    const int64_t s = (int64_t(x) - p.x) * dx + (int64_t(y) - p.y) * dy;
    double u = length > 0 ? double(s) / double(length) : double(s);
    u = std::min(std::max(u, 0.0), 1.0);
    const int fx = roundHalf(p.x + dx * u);
    const int fy = roundHalf(p.y + dy * u);
    if (t)
        *t = u;
    return std::abs(fx - x) + std::abs(fy - y);
}

void RegionType::insertPair(int j, double t)
{
    const int n = int(startLine.size());
    const int before = ((j - 1) % n + n) % n;
    const int at = j % n;
    const cv::Point s0 = points[size_t(startLine[size_t(before)])], s1 = points[size_t(startLine[size_t(at)])];
    const cv::Point e0 = points[size_t(endLine[size_t(before)])], e1 = points[size_t(endLine[size_t(at)])];
    points.push_back({roundHalf(s0.x + t * (s1.x - s0.x)), roundHalf(s0.y + t * (s1.y - s0.y))});
    points.push_back({roundHalf(e0.x + t * (e1.x - e0.x)), roundHalf(e0.y + t * (e1.y - e0.y))});
    startLine.insert(startLine.begin() + j, int(points.size()) - 2);
    endLine.insert(endLine.begin() + j, int(points.size()) - 1);
}

int RegionType::HitTest(int x, int y, bool *inserted)
{
    if (inserted)
        *inserted = false;
    const int rx = roundHalf(m_w * 5.5 / m_winW);
    const int ry = roundHalf(m_h * 5.5 / m_winH);
    int found = -1;
    int best = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const int dx = std::abs(points[i].x - x);
        const int dy = std::abs(points[i].y - y);
        if (dx <= rx && dy <= ry && (found < 0 || std::max(dx, dy) < best)) {
            found = int(i);
            best = std::max(dx, dy);
        }
    }
    if (found >= 0)
        return found;
    const int inOrOut = Contains(x, y) ? -1 : -2;
    // Searches edges (P, Q, position) for the nearest closer than 5.
    struct Edge {
        int p, q, position;
    };
    auto nearest = [&](const std::vector<Edge> &edges, int *position, double *param) {
        int bestDistance = 5;
        bool hit = false;
        for (const Edge &e : edges) {
            double t = 0;
            const int d = EdgeDistance(points[size_t(e.p)], points[size_t(e.q)], x, y, &t);
            if (d < bestDistance) {
                bestDistance = d;
                *position = e.position;
                *param = t;
                hit = true;
            }
        }
        return hit;
    };
    const int n = int(startLine.size());
    int position = 0;
    double t = 0;
    if (n == 0)
        return inOrOut;
    if (closed) {
        std::vector<Edge> ends, starts;
        for (int k = 0; k < n; ++k) {
            ends.push_back({endLine[size_t(k)], endLine[size_t((k + 1) % n)], (k + 1) % n});
            starts.push_back({startLine[size_t(k)], startLine[size_t((k + 1) % n)], (k + 1) % n});
        }
        if (nearest(ends, &position, &t)) {
            insertPair(position, t);
            if (inserted)
                *inserted = true;
            return int(points.size()) - 1;
        }
        if (nearest(starts, &position, &t)) {
            insertPair(position, t);
            if (inserted)
                *inserted = true;
            return int(points.size()) - 2;
        }
        return inOrOut;
    }
    const int m = int(edgeLine.size());
    if (m > 0) {
        std::vector<Edge> sides{{startLine[0], edgeLine[0], 0}, {edgeLine[size_t(m - 1)], startLine[size_t(n - 1)], m}};
        for (int k = 0; k + 1 < m; ++k)
            sides.push_back({edgeLine[size_t(k)], edgeLine[size_t(k + 1)], k + 1});
        if (nearest(sides, &position, &t)) {
            const Edge *chosen = nullptr;
            for (const Edge &e : sides)
                if (e.position == position)
                    chosen = &e;
            const cv::Point p = points[size_t(chosen->p)], q = points[size_t(chosen->q)];
            points.push_back({roundHalf(p.x + t * (q.x - p.x)), roundHalf(p.y + t * (q.y - p.y))});
            edgeLine.insert(edgeLine.begin() + position, int(points.size()) - 1);
            if (inserted)
                *inserted = true;
            return int(points.size()) - 1;
        }
    }
    std::vector<Edge> starts, ends;
    for (int k = 0; k + 1 < n; ++k) {
        starts.push_back({startLine[size_t(k)], startLine[size_t(k + 1)], k + 1});
        ends.push_back({endLine[size_t(k)], endLine[size_t(k + 1)], k + 1});
    }
    if (nearest(starts, &position, &t)) {
        insertPair(position, t);
        if (inserted)
            *inserted = true;
        return int(points.size()) - 2;
    }
    if (n <= 1)
        return inOrOut;
    if (nearest(ends, &position, &t)) {
        insertPair(position, t);
        if (inserted)
            *inserted = true;
        return int(points.size()) - 1;
    }
    return inOrOut;
}

bool RegionType::RemovePoint(int index)
{
    if (index < 0 || size_t(index) >= points.size())
        return false;
    std::vector<int> removed;
    const auto edgeAt = std::find(edgeLine.begin(), edgeLine.end(), index);
    if (!closed && edgeAt != edgeLine.end()) {
        if (edgeLine.size() <= 1)
            return false;
        edgeLine.erase(edgeAt);
        removed.push_back(index);
    } else {
        const size_t minimum = closed ? 4 : 3;
        if (startLine.size() < minimum)
            return false;
        size_t k = 0;
        for (; k < startLine.size(); ++k)
            if (startLine[k] == index || endLine[k] == index)
                break;
        if (k == startLine.size())
            return false;
        removed = {startLine[k], endLine[k]};
        startLine.erase(startLine.begin() + long(k));
        endLine.erase(endLine.begin() + long(k));
    }
    std::sort(removed.begin(), removed.end(), std::greater<int>());
    for (int r : removed)
        points.erase(points.begin() + r);
    for (std::vector<int> *line : {&edgeLine, &startLine, &endLine})
        for (int &v : *line)
            v -= int(std::count_if(removed.begin(), removed.end(), [v](int r) { return r < v; }));
    return true;
}

void RegionType::ReCalcMask()
{
    mask = cv::Mat(m_h, m_w, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    if (disabled || startLine.empty())
        return;
    const unsigned char *rt = m_red->GetAlpha();
    const unsigned char *gt = m_green->GetAlpha();
    const unsigned char *bt = m_blue->GetAlpha();
    const std::vector<cv::Point> zone = blackZone();
    if (zone.size() >= 3) {
        const cv::Point *polygon = zone.data();
        const int count = int(zone.size());
        cv::fillPoly(mask, &polygon, &count, 1,
                     cv::Scalar(m_blue->GetBlackAlpha(), m_green->GetBlackAlpha(), m_red->GetBlackAlpha(), 255), cv::LINE_AA);
    }
    cv::Mat ramp(m_h, m_w, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    const int n = int(startLine.size());
    const int cells = closed ? n : n - 1;
    auto at = [](const cv::Point &p, const cv::Point &q, double t) {
        return cv::Point(roundHalf(p.x * (1 - t) + q.x * t), roundHalf(p.y * (1 - t) + q.y * t));
    };
    for (int k = 0; k < cells; ++k) {
        const int j = (k + 1) % n;
        const cv::Point a = points[size_t(startLine[size_t(k)])], b = points[size_t(startLine[size_t(j)])];
        const cv::Point c = points[size_t(endLine[size_t(k)])], d = points[size_t(endLine[size_t(j)])];
        // Both rungs count in both axes, so a rung that only the second rung spans is still cut
        const int64_t m = std::max({std::abs(int64_t(a.x) - c.x), std::abs(int64_t(a.y) - c.y),
                                    std::abs(int64_t(b.x) - d.x), std::abs(int64_t(b.y) - d.y)});
        if (m == 0)
            continue;
        const int strips = m >= 256 ? 256 : int(m) + 1;
        for (int s = 0; s < strips; ++s) {
            const double t0 = double(s) / strips;
            const double t1 = double(s + 1) / strips;
            const int level = m >= 256 ? s : roundHalf(255.0 * s / double(m));
            const cv::Point quad[4] = {at(a, c, t0), at(a, c, t1), at(b, d, t1), at(b, d, t0)};
            const cv::Point *polygon = quad;
            const int count = 4;
            cv::fillPoly(ramp, &polygon, &count, 1, cv::Scalar(bt[level], gt[level], rt[level], 255), cv::LINE_AA);
        }
    }
    cv::Mat darkening;
    cv::subtract(cv::Scalar::all(255), ramp, darkening);
    // The ramp's channel 3 is 255, so the mask's stays 255
    cv::subtract(mask, darkening, mask);
}

cv::Point RegionType::toWindow(const cv::Point &p) const
{
    const double sx = m_w > 1 ? double(m_winW - 1) / (m_w - 1) : 1.0;
    const double sy = m_h > 1 ? double(m_winH - 1) / (m_h - 1) : 1.0;
    return {roundHalf(sx * p.x) + m_mw, roundHalf(sy * p.y) + m_mh};
}

void RegionType::drawInto(cv::Mat &target, bool window)
{
    auto map = [&](const cv::Point &p) { return window ? toWindow(p) : p; };
    if (state == 3 || state == 4)
        cv::drawMarker(target, map(centre), cv::Scalar(255, 255, 255, 255), cv::MARKER_CROSS, 15, 2, cv::LINE_8);
    const cv::Scalar colour(219, 239, 139, 255);
    const int thickness = state == 0 ? 1 : 2;
    auto segment = [&](int i, int j) {
        cv::line(target, map(points[size_t(i)]), map(points[size_t(j)]), colour, thickness, cv::LINE_AA);
    };
    const int n = int(startLine.size());
    const std::vector<int> &s = startLine;
    const std::vector<int> &e = endLine;
    const std::vector<int> &g = edgeLine;
    if (n > 0 && closed) {
        for (int k = 0; k + 1 < n; ++k) {
            segment(s[size_t(k + 1)], s[size_t(k)]);
            segment(e[size_t(k + 1)], e[size_t(k)]);
            segment(e[size_t(k)], s[size_t(k)]);
        }
        segment(s[0], s[size_t(n - 1)]);
        segment(e[0], e[size_t(n - 1)]);
        segment(e[size_t(n - 1)], s[size_t(n - 1)]);
    } else if (n > 0 && !g.empty()) {
        const int m = int(g.size());
        segment(g[0], s[0]);
        for (int k = 0; k + 1 < n; ++k) {
            segment(e[size_t(k)], s[size_t(k)]);
            segment(s[size_t(k + 1)], s[size_t(k)]);
            segment(e[size_t(k + 1)], e[size_t(k)]);
        }
        for (int k = 0; k + 1 < m; ++k)
            segment(g[size_t(k + 1)], g[size_t(k)]);
        segment(g[size_t(m - 1)], s[size_t(n - 1)]);
        segment(e[size_t(n - 1)], s[size_t(n - 1)]);
    }
    if (state == 2 && m_owner) {
        CDrawMarker *marker = nullptr;
        m_owner->GetRectMarkerDraw(&marker);
        if (marker) {
            marker->resize(10, 10);
            for (size_t i = 0; i < points.size(); ++i) {
                const cv::Point p = map(points[i]);
                marker->draw(target, p.x, p.y, int(i) == selectedPoint);
            }
        }
    }
}

void RegionType::RedrawPics()
{
    picture = cv::Mat::zeros(m_h, m_w, CV_8UC4);
    windowPicture = cv::Mat::zeros(m_wh, m_ww, CV_8UC4);
    drawInto(picture, false);
    drawInto(windowPicture, true);
}

} // namespace Meshfold
