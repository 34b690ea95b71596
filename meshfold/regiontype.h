#pragma once

// One blend region: a band along a picture edge, a rectangle or an ellipse, as points and three
// index lines (edge, start, end). Its mask (image size, B G R A) is black in the black zone,
// follows the red, green and blue curves across the ramp and is 255 elsewhere. No lock of its
// own: the editor calls it under its lock.
#include "meshfoldexport.h"

#include <opencv2/core.hpp>

#include <vector>

class CCalibTool;
class CColorAdjust;

namespace Meshfold {

class MESHFOLD_EXPORT RegionType
{
public:
    // An empty open region with four default curves (red, green, blue, then white).
    RegionType(int width, int height, int winWidth, int winHeight);
    // Restored from a region record; ok (when given) is false for a record that is not sound
    // (sizes, counts past the bytes, lines of different lengths, indexes past the points, too
    // few rungs): such a region must be dropped.
    RegionType(const unsigned char *bytes, int size, int winWidth, int winHeight, bool *ok);
    RegionType(const RegionType &) = delete;
    RegionType &operator=(const RegionType &) = delete;
    ~RegionType();

    // An ellipse region of 2 x 40 points (closed, centre set).
    static RegionType *makeEllipse(int width, int height, int winWidth, int winHeight);

    void OutputStorageBulk(int *size, unsigned char **bytes);
    // Centre = rounded mean of the points.
    void UpdateCentre();
    // Points and centre move.
    void MoveDelta(int dx, int dy);
    // Even-odd rule on the outline.
    bool Contains(int x, int y) const;
    // A point within the hit radius, else a point or pair inserted on an edge closer than 5
    // (inserted set), else -1 inside the outline, -2 outside.
    int HitTest(int x, int y, bool *inserted);
    // Distance (|dx| + |dy| to the foot point) from (x, y) to the segment, and its parameter.
    static int EdgeDistance(const cv::Point &p, const cv::Point &q, int x, int y, double *t);
    // Removes a point (edge line) or a rung; false when the lines are at their minimum.
    bool RemovePoint(int index);
    void ReCalcMask();
    // Both outline pictures, drawn by state (0 to 4).
    void RedrawPics();
    // The editor's window size changed: new window picture, drawn.
    void ChangeWindow(int winWidth, int winHeight);

    std::vector<cv::Point> points;
    std::vector<int> edgeLine;
    std::vector<int> startLine;
    std::vector<int> endLine;
    std::vector<cv::Point> backup;
    bool disabled = false;
    bool closed = false;
    int state = 0;
    int selectedPoint = -1;
    cv::Point centre{0, 0};
    cv::Mat mask;
    cv::Mat picture;
    cv::Mat windowPicture;

    CCalibTool *white() const { return m_white; }
    CCalibTool *red() const { return m_red; }
    CCalibTool *green() const { return m_green; }
    CCalibTool *blue() const { return m_blue; }
    CColorAdjust *owner() const { return m_owner; }
    void setOwner(CColorAdjust *owner) { m_owner = owner; }
    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    std::vector<cv::Point> outline() const;
    std::vector<cv::Point> blackZone() const;
    void insertPair(int j, double t);
    void setWindow(int winWidth, int winHeight);
    cv::Point toWindow(const cv::Point &p) const;
    void drawInto(cv::Mat &target, bool window);

    CCalibTool *m_white = nullptr;
    CCalibTool *m_red = nullptr;
    CCalibTool *m_green = nullptr;
    CCalibTool *m_blue = nullptr;
    int m_w = 0;
    int m_h = 0;
    int m_winW = 0;
    int m_winH = 0;
    int m_ww = 0;
    int m_wh = 0;
    int m_mw = 0;
    int m_mh = 0;
    CColorAdjust *m_owner = nullptr;
    std::vector<unsigned char> m_record;
};

} // namespace Meshfold
