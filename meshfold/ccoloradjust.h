#pragma once

// The edge-blend editor of one output: its blend regions (bands, rectangles, ellipses), their
// selection, drags, scale and rotate modes, its edit history, the two outline pictures and the
// alpha map (image size, B G R A, 255 where no region acts). Positions are image pixels. The
// editing operations hold the editor's one plain mutex; queries and OutputStorageBulk do not.
#include "meshfoldexport.h"

class CCalibTool;

namespace Meshfold {
class CDrawMarker;
class CColorAdjustImpl;
}

class MESHFOLD_EXPORT CColorAdjust
{
public:
    // A new editor without regions for a width x height image and a winWidth x winHeight window.
    CColorAdjust(int width, int height, int winWidth, int winHeight);
    // Restored from an editor record of size bytes (see CheckStorageBulk); regions whose record
    // is not sound are dropped.
    CColorAdjust(int size, unsigned char *bytes, int winWidth, int winHeight);
    CColorAdjust(const CColorAdjust &) = delete;
    CColorAdjust &operator=(const CColorAdjust &) = delete;
    ~CColorAdjust();

    // True when size bytes hold an editor record with sound sizes (2 to 16384) and region
    // entries that stay within the bytes.
    static bool CheckStorageBulk(int size, const unsigned char *bytes);

    void MouseLButtonDown(int x, int y);
    void MouseLButtonMove(int x, int y);
    void MouseLButtonUp(int x, int y);
    // Double click on a region: edits its points.
    void MouseLDblClick(int x, int y);
    // Deletes the selected point (point editing) or the selected region.
    void DeleteOperation();
    void AddLeftRegion();
    void AddRightRegion();
    void AddTopRegion();
    void AddBottonRegion();
    void AddRectRegion();
    void AddElipsRegion();
    bool IsRegionSelected();
    bool IsRegionMoveMode();
    bool IsRegionPointMoveMode();
    void RegionMoveDelta(int dx, int dy);
    void RegionPointMoveDelta(int dx, int dy);
    void RegionPointMoveTo(int x, int y);
    void DisableRegion();
    void EnableRegion();
    void ChangeToDefaultMode();
    void ChangeToScaleMode();
    void ChangeToRotateMode();
    bool IsScaleRotateCenter(int x, int y);
    // New window size: window picture winW + 2 trunc(0.1 winW) by winH + 2 trunc(0.1 winH).
    void ChangeRange(int winWidth, int winHeight);
    // Copies the outline picture (H x W x 4).
    void GetPic(unsigned char *buffer);
    // Copies the window outline picture (WH x WW x 4).
    void GetWinPic(unsigned char *buffer);
    // Address of the alpha map (H x W x 4), rewritten in place by every change.
    unsigned char *GetAlphaMap();
    // The selected region's curve tools; null without a selection.
    CCalibTool *CalibRegionWhiteCurve();
    CCalibTool *CalibRegionRedCurve();
    CCalibTool *CalibRegionGreenCurve();
    CCalibTool *CalibRegionBlueCurve();
    void ReCalcGridPic();
    // Recomposes the alpha map: max(0, 255 - sum of (255 - mask)).
    void ReCalcMap();
    // Appends an undo step.
    void ActiveStoreStatus();
    // Removes every region (an undoable step).
    void StatusReset();
    bool CanStatusUndo();
    bool CanStatusRedo();
    void StatusUndo();
    void StatusRedo();
    // Writes the editor record; the buffer stays the editor's until the next call.
    void OutputStorageBulk(int *size, unsigned char **bytes);
    void GetCircleMarkerDraw(Meshfold::CDrawMarker **marker);
    void GetRectMarkerDraw(Meshfold::CDrawMarker **marker);

    // Sizes and counts, for the application and the checks.
    void GetImageSize(int *width, int *height);
    void GetWinPicSize(int *width, int *height);
    int RegionCount();
    // Edit mode: 0 default, 1 scale, 2 rotate.
    int EditMode();

    Meshfold::CColorAdjustImpl *implementation() { return m_impl; }

private:
    Meshfold::CColorAdjustImpl *m_impl;
};
