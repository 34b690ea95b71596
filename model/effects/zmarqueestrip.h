#pragma once

#include <QImage>
#include <QStringList>

#include "base/core/zglobal.h"

// The 6000 x 1 colour strip of the marquee border effect: the colours repeat as a gradient every
// period pixels. A null image for a period of 0 or below (the previous strip stays). The image is
// the caller's to keep; a later call never changes it. Main thread only.
ZV_EXPORT QImage makeMarqueeStrip(int period, QStringList colors);
// The strip of the last successful call.
ZV_EXPORT QImage lastMarqueeStrip();
