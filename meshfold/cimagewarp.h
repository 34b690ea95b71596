#pragma once

#include "meshfoldexport.h"

// Warp kinds as the library numbers them (the application's stored streams number them otherwise).
enum CImageWarpType {
    None = 0,
    Projection = 1,
    Linear = 2,
    Complex = 4,
    Barrel = 5,
};

// One warp of an output's picture: the operations the editor page and the manager call. Window
// positions are pixels of the editor's drawing area, point positions warp coordinates. Every
// operation runs on the editing thread; those that change state or copy a picture hold the
// object's own lock. Nothing reports an error: an edit that cannot act changes nothing.
class MESHFOLD_EXPORT CImageWarp
{
public:
    CImageWarp() = default;
    CImageWarp(const CImageWarp &) = delete;
    CImageWarp &operator=(const CImageWarp &) = delete;

    // Writes the state blob; the buffer stays the object's until the next call or destruction.
    virtual void OutputStorageBulk(int *size, unsigned char **bytes) = 0;
    // The drawing area is now width x height: refits the window rect, map and pictures.
    virtual void ChangeRange(int width, int height) = 0;
    // Copies the grid picture (1024 x 1024, B G R A) into buffer.
    virtual void GetGridPic(unsigned char *buffer) = 0;
    // Copies the window picture (W x H, B G R A) into buffer.
    virtual void GetWinGridPic(unsigned char *buffer) = 0;
    // Address of the 129 x 129 map of (x, y) window fractions; fixed for the object's life.
    virtual float *GetWarpMap() = 0;
    // The window rect, rounded half away from zero.
    virtual void GetCurrentRange(int *x, int *y, int *width, int *height) = 0;
    // The drawing area's size.
    virtual void GetWindowSize(int *width, int *height) = 0;
    // The original range in fractions of the drawing area.
    virtual void GetOriRangeRatio(float *x, float *y, float *width, float *height) = 0;
    // Left button pressed: selects a control point and starts dragging it.
    virtual void MouseLButtonDown(int x, int y) = 0;
    // Left button released: ends a drag and records it.
    virtual void MouseLButtonUp(int x, int y) = 0;
    // Pointer moved with the button held: moves the dragged point.
    virtual void MouseLButtonMove(int x, int y) = 0;
    // Ctrl and left click: adds a control point where the kind allows it.
    virtual void MouseLButtonCtrlClick(int x, int y) = 0;
    // True while a control point is selected.
    virtual bool IsPointSelect() = 0;
    // Deletes the selected control point where the kind allows it.
    virtual void DeletePoint() = 0;
    // Warp coordinates of the selected point; outputs untouched without a selection.
    virtual void GetPointPosition(float *x, float *y) = 0;
    // Moves the selected point by (dx, dy) and records a step.
    virtual void MovePointDelta(float dx, float dy) = 0;
    // Moves the selected point to (x, y) and records a step.
    virtual void MovePointTo(float x, float y) = 0;
    // Back to the undeformed geometry, recorded as a step.
    virtual void StatusReset() = 0;
    // True when an earlier step exists.
    virtual bool CanStatusUndo() = 0;
    // True when a later step exists.
    virtual bool CanStatusRedo() = 0;
    // Goes to the next step.
    virtual void StatusRedo() = 0;
    // Goes to the previous step.
    virtual void StatusUndo() = 0;
    // Adds control columns.
    virtual void AddHorizontalPoints() = 0;
    // Removes control columns.
    virtual void DeleteHorizontalPoints() = 0;
    // Adds control rows.
    virtual void AddVerticalPoints() = 0;
    // Removes control rows.
    virtual void DeleteVerticalPoints() = 0;
    // Removes every added row and column.
    virtual void DeleteAddedPoints() = 0;
    // Sets the grid lines' colour (alphas kept) and redraws both pictures.
    virtual void SetGridColor(unsigned char r, unsigned char g, unsigned char b) = 0;
    // The border lines' colour.
    virtual void GetGridColor(unsigned char *r, unsigned char *g, unsigned char *b) = 0;
    // The kind's value.
    virtual CImageWarpType GetWarpType() = 0;

    virtual ~CImageWarp();

    // True when size bytes form a complete, sound state blob of a known kind (what the restoring
    // constructors restore in full); false for anything they would refuse.
    static bool CheckStorageBulk(int size, const unsigned char *bytes);
};
