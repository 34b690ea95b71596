#include "cwarphandle.h"

#include "cwarpimpl.h"

namespace {
// The library starts no threads: OpenCV runs every call on the caller's thread
const bool kSingleThreaded = (cv::setNumThreads(0), true);
} // namespace

CImageWarp::~CImageWarp() = default;

bool CImageWarp::CheckStorageBulk(int size, const unsigned char *bytes)
{
    return size > 0 && Meshfold::CWarpBlob::check(size_t(size), bytes);
}

CWarpHandle::CWarpHandle(Meshfold::CWarpImpl *impl) : m_impl(impl) {}

CWarpHandle::~CWarpHandle()
{
    delete m_impl;
}

void CWarpHandle::OutputStorageBulk(int *size, unsigned char **bytes) { m_impl->outputStorageBulk(size, bytes); }
void CWarpHandle::ChangeRange(int width, int height) { m_impl->changeRange(width, height); }
void CWarpHandle::GetGridPic(unsigned char *buffer) { m_impl->getGridPic(buffer); }
void CWarpHandle::GetWinGridPic(unsigned char *buffer) { m_impl->getWinGridPic(buffer); }
float *CWarpHandle::GetWarpMap() { return m_impl->getWarpMap(); }
void CWarpHandle::GetCurrentRange(int *x, int *y, int *width, int *height) { m_impl->getCurrentRange(x, y, width, height); }
void CWarpHandle::GetWindowSize(int *width, int *height) { m_impl->getWindowSize(width, height); }
void CWarpHandle::GetOriRangeRatio(float *x, float *y, float *width, float *height)
{
    m_impl->getOriRangeRatio(x, y, width, height);
}
void CWarpHandle::MouseLButtonDown(int x, int y) { m_impl->mouseDown(x, y); }
void CWarpHandle::MouseLButtonUp(int x, int y) { m_impl->mouseUp(x, y); }
void CWarpHandle::MouseLButtonMove(int x, int y) { m_impl->mouseMove(x, y); }
void CWarpHandle::MouseLButtonCtrlClick(int x, int y) { m_impl->mouseCtrlClick(x, y); }
bool CWarpHandle::IsPointSelect() { return m_impl->isPointSelect(); }
void CWarpHandle::DeletePoint() { m_impl->deletePoint(); }
void CWarpHandle::GetPointPosition(float *x, float *y) { m_impl->getPointPosition(x, y); }
void CWarpHandle::MovePointDelta(float dx, float dy) { m_impl->movePointDelta(dx, dy); }
void CWarpHandle::MovePointTo(float x, float y) { m_impl->movePointTo(x, y); }
void CWarpHandle::StatusReset() { m_impl->statusReset(); }
bool CWarpHandle::CanStatusUndo() { return m_impl->canStatusUndo(); }
bool CWarpHandle::CanStatusRedo() { return m_impl->canStatusRedo(); }
void CWarpHandle::StatusRedo() { m_impl->statusRedo(); }
void CWarpHandle::StatusUndo() { m_impl->statusUndo(); }
void CWarpHandle::AddHorizontalPoints() { m_impl->addHorizontalPoints(); }
void CWarpHandle::DeleteHorizontalPoints() { m_impl->deleteHorizontalPoints(); }
void CWarpHandle::AddVerticalPoints() { m_impl->addVerticalPoints(); }
void CWarpHandle::DeleteVerticalPoints() { m_impl->deleteVerticalPoints(); }
void CWarpHandle::DeleteAddedPoints() { m_impl->deleteAddedPoints(); }
void CWarpHandle::SetGridColor(unsigned char r, unsigned char g, unsigned char b) { m_impl->setGridColor(r, g, b); }
void CWarpHandle::GetGridColor(unsigned char *r, unsigned char *g, unsigned char *b) { m_impl->getGridColor(r, g, b); }
CImageWarpType CWarpHandle::GetWarpType() { return m_impl->warpType(); }
