#pragma once

// One colour curve of a blend region: position across the ramp (x, 0 start line to 511 end
// line) to mask level (y, 0 black to 511 untouched) in a 512 x 512 curve space. It keeps its
// points, the smooth curve through them, a 256-entry level table and a picture of the curve,
// follows the curve page's mouse, keys and slider, and writes its points as a curve record. A
// white tool copies every change to its red, green and blue partners. After a change the tool's
// region recomputes its mask and the region's editor its alpha map. Main thread; the mouse
// operations and GetPic hold the tool's own lock (and then the editor's, never the reverse).
#include "meshfoldexport.h"

namespace Meshfold {
class RegionType;
class CCalibToolImpl;
}

class MESHFOLD_EXPORT CCalibTool
{
public:
    // A new tool with the default curve (parameter 0.34) in parameter mode. kind 1: a white tool
    // whose partners are red, green and blue; kind 0: a colour tool (the pointers are ignored).
    CCalibTool(unsigned char kind, CCalibTool *red, CCalibTool *green, CCalibTool *blue);
    // Restored from a curve record of size bytes; a record without points gives the default
    // curve in the stored mode.
    CCalibTool(int size, unsigned char *bytes);
    CCalibTool(const CCalibTool &) = delete;
    CCalibTool &operator=(const CCalibTool &) = delete;
    ~CCalibTool();

    // The picture is now width x height; draws it.
    void ChangeRange(int width, int height);
    // Copies the picture (height x width x 4 bytes, B G R A); nothing before ChangeRange.
    void GetPic(unsigned char *buffer);
    // Free mode: select and drag the point under the pointer, else add a corner (left) or a
    // smooth point (right). Picture pixels.
    void MouseLButtonDown(int x, int y);
    void MouseRButtonDown(int x, int y);
    // Free mode, while dragging: the selected point follows; far outside the picture it goes.
    void MouseLButtonMove(int x, int y);
    void MouseRButtonMove(int x, int y);
    // Ends a drag.
    void MouseLButtonUp(int x, int y);
    void MouseRButtonUp(int x, int y);
    // Free mode: removes the selected point unless it is the only one.
    void PointDelete();
    // Free mode: moves the selected point by dx of the ramp and dy masking percent.
    void PointMoveDelta(double dx, double dy);
    // Free mode: the selected point to x (0 to 1 of the ramp), y (0 to 100 masking percent).
    void PointPosMaskTo(double x, double y);
    // True while a point is selected.
    bool IsPointMoveMode();
    // Non-zero: free mode, result 0. Zero: back to the default curve with the stored parameter
    // (free edits are lost); result the parameter.
    double SetAdjustMode(unsigned char mode);
    unsigned char GetAdjustMode();
    // Bends the default curve's third point by p (clamped to 0 to 1).
    void SetAdjustParams(double p);
    double GetAdjustParam();
    // Default curve, parameter mode, parameter 0.34.
    void StatusReset();
    // Keeps the current curve as the saved one and gives the editor an undo step.
    void EndWithOK();
    // Back to the saved curve (also on a white tool's partners).
    void EndWithCancel();
    // The 256-entry level table (owned by the tool).
    unsigned char *GetAlpha();
    // The level of the black zone.
    unsigned char GetBlackAlpha();
    // Writes the curve record; the buffer stays the tool's until the next call.
    void OutputStorageBulk(int *size, unsigned char **bytes);
    // Copies another tool's points, kinds, mode and parameter (source: its implementation).
    void CopyTool(void *source);
    void SetRegion(Meshfold::RegionType *region);
    void SetRedTool(CCalibTool *tool);
    void SetGreenTool(CCalibTool *tool);
    void SetBlueTool(CCalibTool *tool);

    // For the library's checks: the points and kinds, the number of curve samples.
    int PointCount();
    void GetPoint(int index, int *x, int *y, int *kind);
    int SampleCount();
    void *implementation() { return m_impl; }

private:
    Meshfold::CCalibToolImpl *m_impl;
};
