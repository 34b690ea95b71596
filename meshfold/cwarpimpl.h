#pragma once

// State and mechanics that every warp kind's implementation object shares: the window and its
// three ranges, transforms, dense and display grids, warp map, both pictures, the blob header and
// the object's lock. Kinds override the operations they implement; the rest stay empty.
#include "cimagewarp.h"
#include "cwarpblob.h"
#include "warpgeometry.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <mutex>
#include <vector>

namespace Meshfold {

class CDrawMarker;

class MESHFOLD_EXPORT CWarpImpl
{
public:
    enum class Mode { Picture, Window };

    explicit CWarpImpl(CImageWarpType kind);
    virtual ~CWarpImpl();
    CWarpImpl(const CWarpImpl &) = delete;
    CWarpImpl &operator=(const CWarpImpl &) = delete;

    // The operations of CImageWarp; those a kind leaves empty keep these defaults.
    void outputStorageBulk(int *size, unsigned char **bytes);
    void changeRange(int width, int height);
    void getGridPic(unsigned char *buffer);
    void getWinGridPic(unsigned char *buffer);
    float *getWarpMap();
    void getCurrentRange(int *x, int *y, int *width, int *height) const;
    void getWindowSize(int *width, int *height) const;
    void getOriRangeRatio(float *x, float *y, float *width, float *height) const;
    virtual void mouseDown(int x, int y) {}
    virtual void mouseUp(int x, int y) {}
    virtual void mouseMove(int x, int y) {}
    virtual void mouseCtrlClick(int x, int y) {}
    virtual bool isPointSelect() const { return false; }
    virtual void deletePoint() {}
    virtual void getPointPosition(float *x, float *y) const {}
    virtual void movePointDelta(float dx, float dy) {}
    virtual void movePointTo(float x, float y) {}
    virtual void statusReset() {}
    virtual bool canStatusUndo() const { return false; }
    virtual bool canStatusRedo() const { return false; }
    virtual void statusRedo() {}
    virtual void statusUndo() {}
    virtual void addHorizontalPoints() {}
    virtual void deleteHorizontalPoints() {}
    virtual void addVerticalPoints() {}
    virtual void deleteVerticalPoints() {}
    virtual void deleteAddedPoints() {}
    void setGridColor(unsigned char r, unsigned char g, unsigned char b);
    void getGridColor(unsigned char *r, unsigned char *g, unsigned char *b) const;
    CImageWarpType warpType() const { return m_kind; }

    // Read access for the library's own checks.
    const Rect &originalRange() const { return m_orig; }
    const Rect &viewRange() const { return m_view; }
    const Rect &windowRect() const { return m_win; }
    const Affine &toWindow() const { return m_toWindow; }
    const PointList &undeformedGrid() const { return m_undeformed; }
    // The grid the map and pictures show (the undeformed one for the identity warp).
    virtual const PointList &warpedGrid() const = 0;

protected:
    // How a restoring constructor may go on.
    enum class Restore {
        Blob,       // a sound blob: the header is applied, the kind reads the rest
        HeaderOnly, // a damaged blob with a sound header: applied, the kind starts undeformed
        Fresh,      // nothing usable: a new 1920 x 1080 object at 1.77 was set up
    };

    // The new-object part: W, H (at least 21), the ranges from fitWindowRect, identity
    // transforms, the undeformed grid and the map.
    void initNew(int width, int height, float aspect);
    // The restore part: checks the blob and applies what can be used of it.
    Restore initRestore(int size, const unsigned char *bytes);
    // The rectangle of that aspect fitted into the window with a 10-pixel margin, centred.
    Rect fitWindowRect(double aspect) const;
    // Both transforms from the view range and the window rect.
    void updateTransforms();
    // The undeformed grid from the original range, and the display index table.
    void buildUndeformedGrid();
    // The warp map from grid through the warp-to-window transform; clamp keeps it in [0, 1].
    void updateWarpMap(const PointList &grid, bool clamp);
    // View range := the original range grown by the points, then the window rect refitted.
    void refreshViewRange(const PointList &grid, const PointList &extra);
    // A point's position in a picture of that mode and size, before rounding.
    Point toPicture(const Point &p, Mode mode, int width, int height) const;
    // The display grid of grid as anti-aliased lines.
    void drawDisplayGrid(const PointList &grid, cv::Mat &picture, Mode mode) const;
    // Sizes a marker to 10 window pixels scaled to the picture.
    void sizeMarker(CDrawMarker &marker, const cv::Mat &picture) const;
    // Clears both pictures and draws the display grid and the kind's overlay into each.
    void redrawPictures();
    // The kind's handles and markers, drawn after the grid.
    virtual void drawOverlay(cv::Mat &picture, Mode mode) const {}
    // The kind's blob after the header (nothing for the identity warp).
    virtual void writeBlobBody(std::vector<uint8_t> &out) {}
    // Window position (x, y) in warp coordinates.
    Point windowToWarp(int x, int y) const { return m_toWarp.map(Point(x, y)); }
    // Index of the point nearest to window position (x, y) within 6 pixels on each axis (the
    // differences truncated; the lower index on ties), -1 for none.
    int hitPoint(const PointList &points, int x, int y) const;
    // Dense node of display node (r, c).
    const Point &displayNode(const PointList &grid, int r, int c) const;

    CImageWarpType m_kind;
    uint8_t m_border[4] = {99, 255, 51, 255};
    uint8_t m_interior[4] = {99, 255, 51, 255};
    Rect m_orig, m_view, m_win;
    int m_height = 0;
    int m_width = 0;
    Affine m_toWarp, m_toWindow;
    std::vector<uint8_t> m_blob;
    cv::Mat m_gridPicture;
    cv::Mat m_windowPicture;
    std::vector<float> m_warpMap;
    mutable std::mutex m_mutex;
    PointList m_undeformed;
    std::vector<cv::Point> m_displayIndex; // (column, row) into the dense grid
};

} // namespace Meshfold
