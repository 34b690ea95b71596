#pragma once

#include <functional>

#include "base/core/zglobal.h"

class ZDialogContentBase;

// The body of the "更新" dialog that follows the files a pushed project sends to the hosts. The
// panels make it and install their maker at start-up; without a maker the push shows
// no dialog. Main thread.

// A new body that calls done once every transfer has finished.
using ProjectTransferPageMaker = ZDialogContentBase *(*)(const std::function<void()> &done);
// Takes the maker over.
ZV_EXPORT void installProjectTransferPageMaker(ProjectTransferPageMaker maker);
// A new body from the installed maker; null without one.
ZV_EXPORT ZDialogContentBase *makeProjectTransferPage(const std::function<void()> &done);
