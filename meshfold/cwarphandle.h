#pragma once

// The handle every warp kind derives from: its one member owns the kind's implementation object,
// and each operation forwards to it.
#include "cimagewarp.h"

namespace Meshfold {
class CWarpImpl;
}

class MESHFOLD_EXPORT CWarpHandle : public CImageWarp
{
public:
    void OutputStorageBulk(int *size, unsigned char **bytes) override;
    void ChangeRange(int width, int height) override;
    void GetGridPic(unsigned char *buffer) override;
    void GetWinGridPic(unsigned char *buffer) override;
    float *GetWarpMap() override;
    void GetCurrentRange(int *x, int *y, int *width, int *height) override;
    void GetWindowSize(int *width, int *height) override;
    void GetOriRangeRatio(float *x, float *y, float *width, float *height) override;
    void MouseLButtonDown(int x, int y) override;
    void MouseLButtonUp(int x, int y) override;
    void MouseLButtonMove(int x, int y) override;
    void MouseLButtonCtrlClick(int x, int y) override;
    bool IsPointSelect() override;
    void DeletePoint() override;
    void GetPointPosition(float *x, float *y) override;
    void MovePointDelta(float dx, float dy) override;
    void MovePointTo(float x, float y) override;
    void StatusReset() override;
    bool CanStatusUndo() override;
    bool CanStatusRedo() override;
    void StatusRedo() override;
    void StatusUndo() override;
    void AddHorizontalPoints() override;
    void DeleteHorizontalPoints() override;
    void AddVerticalPoints() override;
    void DeleteVerticalPoints() override;
    void DeleteAddedPoints() override;
    void SetGridColor(unsigned char r, unsigned char g, unsigned char b) override;
    void GetGridColor(unsigned char *r, unsigned char *g, unsigned char *b) override;
    CImageWarpType GetWarpType() override;

    // The implementation object, for the library's own checks (grids, ranges, transforms).
    const Meshfold::CWarpImpl &implementation() const { return *m_impl; }

    // Frees the implementation object with everything it owns.
    ~CWarpHandle() override;

protected:
    // Takes ownership of impl.
    explicit CWarpHandle(Meshfold::CWarpImpl *impl);

private:
    Meshfold::CWarpImpl *m_impl;
};
