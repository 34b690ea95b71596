#pragma once

#include <QStringList>

#include "zglobal.h"
#include "zordermap.h"

// Name filters of image-sequence frames: "*.png", "*.jpg", "*.tif".
ZV_EXPORT const QStringList &imageSequenceFilters();
