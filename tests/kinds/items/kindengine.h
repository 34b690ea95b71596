#pragma once

// The real engine for the generated kinds: an item's engine object held by a program file item
// and drawn on the test canvas, and the show clock at a moment the test sets.

#include <QDateTime>
#include <QImage>
#include <atomic>
#include <memory>
#include <vector>

#include "rectsengine.h"

class IZorvaneMedia;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZRenderRectBase;

namespace kindstest {

// The show clock at a moment the test sets; read on the engine's thread as well.
class InjectedTime
{
public:
    InjectedTime();
    ~InjectedTime();
    void set(const QDateTime &moment) { m_msecs.store(moment.toMSecsSinceEpoch()); }

private:
    std::atomic<qint64> m_msecs;
};

// Pixels of the image that differ from the expected one by more than 40 in a channel.
int differences(const QImage &a, const QImage &b);

class KindEngine : public rectstest::RectsEngine
{
protected:
    void TearDown() override;

    // A program file item holding the item's engine object, the item's whole picture drawn into
    // the canvas's rectangle (x, y, w, h); null when no engine object was made. The fixture owns
    // the item from here on.
    ZRenderRectBase *place(ZMediaItemBase *item, int x, int y, int w, int h);
    // The same with a holder of the test's choice (owned by the fixture from here on).
    ZRenderRectBase *placeWith(ZProgramFileItemBase *holder, ZMediaItemBase *item, int x, int y, int w, int h);
    // Waits until the canvas shows a picture that the judge accepts (bounded); the last view.
    bool canvasShows(const std::function<bool(const QImage &)> &judge, int timeoutMs, QImage *last = nullptr);

    std::unique_ptr<ZMediaItemBase> item;
    ZProgramFileItemBase *file = nullptr;
    // The placed item's engine object
    IZorvaneMedia *core = nullptr;
    // Items the placed one uses (members of a play list), given up after it
    std::vector<std::unique_ptr<ZMediaItemBase>> used;
};

} // namespace kindstest
