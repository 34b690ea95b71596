#include "cnonewarpimpl.h"

namespace Meshfold {

CNoneWarpImpl::CNoneWarpImpl(int width, int height, float aspect) : CWarpImpl(None)
{
    initNew(width, height, aspect);
    updateWarpMap(m_undeformed, false);
    redrawPictures();
}

CNoneWarpImpl::CNoneWarpImpl(int size, const unsigned char *bytes) : CWarpImpl(None)
{
    // The window rect is taken as stored, not refitted
    if (initRestore(size, bytes) != Restore::Fresh)
        updateTransforms();
    updateWarpMap(m_undeformed, false);
    redrawPictures();
}

} // namespace Meshfold
