#pragma once

#include <QStringList>

#include "base/core/zglobal.h"
#include "model/media/zordermap.h"

// Name filters of image-sequence frames: "*.png", "*.jpg", "*.tif".
ZV_EXPORT const QStringList &imageSequenceFilters();
