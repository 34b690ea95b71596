#pragma once

#include <QList>

#include "surfaces/selftest/zautomatictestingdlg.h"
#include "actions/user/zusercallerimpl.h"

// Small helpers the self-test's operation files share.
namespace selftestops {

inline ZUserCallerImpl *user()
{
    return ZUserCallerImpl::instance();
}

// Position -1: a new group goes last.
inline const int kAtEnd = -1;

// A random entry of the list, null for an empty one.
template <class T>
T *pick(const QList<T *> &list)
{
    const int index = ZAutomaticTestingDlg::randomBelow(list.size());
    return index < 0 ? nullptr : list.at(index);
}

} // namespace selftestops
