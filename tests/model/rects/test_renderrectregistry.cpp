// Owners' lists and the process-wide registry of render rectangles, keyed by engine render item.

#include <QCoreApplication>

#include "rectsengine.h"
#include "model/rects/zabstractrenderobject.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/media/zrenderrectowner.h"
#include "model/rects/zrenderrectwindowdelegate.h"
#include "model/rects/zpointrectmapper.h"
#include "base/core/zsafeobjectregistry.h"

using namespace rectstest;

namespace renderrectregistrytest {

// Checks, while 1277 is being delivered, that nothing has been torn down yet.
class RemovalWatcher : public QObject
{
public:
    ZRenderRectOwner *owner = nullptr;
    IZorvaneRenderItem *item = nullptr;
    bool filed = false;
    bool listed = false;
    bool found = false;
    bool registered = false;
    int seen = 0;

protected:
    void customEvent(QEvent *event) override
    {
        ZRenderRectBase *rect = zmsg::read<ZMsg::RectRemoving>(event);
        if (!rect)
            return;
        ++seen;
        ZRenderRectManager *rects = ZRenderRectManager::instance();
        filed = rects->renderRectExisted(rect);
        found = rects->getRenderRectByRenderItem(item) == rect;
        listed = owner && owner->getRenderRectList().contains(rect);
        registered = ZSafeObjectRegistry::instance()->find(rect->guid()) == rect;
    }
};

class OffsetMapper : public ZPointRectMapper
{
public:
    PointRect mapToView(const PointRect &rect) const override { return shift(rect, -100); }
    PointRect mapToCanvas(const PointRect &rect) const override { return shift(rect, 100); }
    int toCanvasLength(int length) const override { return length; }
    static PointRect shift(PointRect rect, double by)
    {
        for (PointD &corner : rect.pt)
            corner.x += by;
        return rect;
    }
};

class Registry : public RectsEngine
{
protected:
    ZRenderRectBase *owned(ZRenderRectOwner *owner, int group = 0)
    {
        st_RenderRectInfo info;
        info.owner = owner;
        info.srcObj = picture;
        info.srcType = 1;
        info.dstObj = canvas;
        info.dstRect = box(0, 0, 10, 10);
        info.mode = group;
        return ZRenderRectManager::instance()->addRenderRect(info);
    }
    ZRenderRectManager *rects = ZRenderRectManager::instance();
};

} // namespace renderrectregistrytest

using namespace renderrectregistrytest;

TEST_F(Registry, RectanglesAreFiledByRenderItemAndFoundByGroup)
{
    ZRenderRectOwner owner;
    ZRenderRectBase *a = owned(&owner, 2);
    ZRenderRectBase *b = owned(&owner, 1);
    ZRenderRectBase *c = owned(nullptr, 2);
    EXPECT_EQ(rects->getRenderRectByRenderItem(a->renderItem()), a);
    EXPECT_EQ(rects->getSharedRenderRectByRenderItem(b->renderItem()).data(), b);
    EXPECT_EQ(rects->getRenderRectByRenderItem(nullptr), nullptr);
    EXPECT_TRUE(rects->getSharedRenderRectByRenderItem(nullptr).isNull());
    EXPECT_TRUE(rects->renderRectExisted(c));
    EXPECT_FALSE(rects->renderRectExisted(nullptr));
    QList<ZRenderRectBase *> twos = rects->getRenderRectListOfGroup(2);
    EXPECT_EQ(twos.size(), 2);
    EXPECT_TRUE(twos.contains(a) && twos.contains(c));
    EXPECT_TRUE(rects->getRenderRectList(ZRenderRectManager::Predicate()).isEmpty())
        << "an empty predicate selects nothing on the registry";
    EXPECT_EQ(rects->getRenderRectList([](ZRenderRectBase *) { return true; }).size(), 3);
    EXPECT_EQ(owner.getRenderRectList(std::function<bool(ZRenderRectBase *)>()).size(), 2)
        << "and everything on an owner";
    EXPECT_EQ(owner.findRenderRect({}), a);
    EXPECT_EQ(owner.findRenderRect([b](ZRenderRectBase *r) { return r == b; }), b);
    EXPECT_EQ(owner.findRenderRect([](ZRenderRectBase *) { return false; }), nullptr);
    EXPECT_EQ(owner.getRenderRectAt(-1), nullptr);
    EXPECT_EQ(owner.getRenderRectAt(owner.renderCount()), nullptr);
    EXPECT_EQ(owner.getRenderRectAt(1), b);
}

TEST_F(Registry, RemovalAnnouncesFirstThenTearsDownInOrder)
{
    ZRenderRectOwner owner;
    ZRenderRectBase *rect = owned(&owner);
    IZorvaneRenderItem *item = rect->renderItem();
    RemovalWatcher watcher;
    watcher.owner = &owner;
    watcher.item = item;
    ZMsgEngine::instance()->subscribe(&watcher, 1277, rect);
    rect->addRenderEffectObj(26, {});
    rects->removeRenderRect(rect);
    EXPECT_EQ(watcher.seen, 1) << "sent synchronously";
    EXPECT_TRUE(watcher.filed && watcher.found && watcher.listed) << "nothing was torn down yet";
    EXPECT_TRUE(watcher.registered);
    EXPECT_FALSE(rects->renderRectExisted(rect));
    EXPECT_EQ(rects->getRenderRectByRenderItem(item), nullptr);
    EXPECT_EQ(owner.renderCount(), 0);
    rects->removeRenderRect(nullptr);
}

TEST_F(Registry, RemovalByOwnerPredicateAndList)
{
    ZRenderRectOwner owner;
    owned(&owner);
    owned(&owner);
    owned(&owner);
    ZRenderRectBase *other = owned(nullptr, 5);
    ZRenderRectBase *kept = owned(nullptr, 6);
    rects->removeRenderRectByOwner(&owner);
    EXPECT_EQ(owner.renderCount(), 0);
    EXPECT_EQ(rects->allRects().size(), 2);
    rects->removeRenderRect(ZRenderRectManager::Predicate());
    EXPECT_EQ(rects->allRects().size(), 2) << "an empty predicate removes nothing";
    rects->removeRenderRect([](ZRenderRectBase *r) { return r->group() == 5; });
    EXPECT_FALSE(rects->renderRectExisted(other));
    EXPECT_TRUE(rects->renderRectExisted(kept));
    rects->removeRenderRects({kept});
    EXPECT_TRUE(rects->allRects().isEmpty());
}

TEST_F(Registry, OwnersListWhatTheyAreGivenAndLetGoOfRemovedOnes)
{
    ZRenderRectOwner owner;
    ZRenderRectBase *rect = owned(nullptr);
    EXPECT_TRUE(owner.addRenderRect(rect));
    EXPECT_TRUE(owner.addRenderRect(rect));
    EXPECT_EQ(owner.renderCount(), 2) << "a pointer added twice is listed twice";
    EXPECT_TRUE(owner.removeRenderRect(rect));
    EXPECT_EQ(owner.renderCount(), 1);
    EXPECT_TRUE(owner.removeRenderRect(owned(nullptr))) << "not listed: unchanged, still true";
    EXPECT_EQ(owner.renderCount(), 1);
    owner.removeRenderRect(rect);
}

TEST_F(Registry, AnOwnerGoingAwayTakesItsRectanglesWithIt)
{
    ZRenderRectBase *rect = nullptr;
    {
        ZRenderRectOwner owner;
        rect = owned(&owner);
        EXPECT_TRUE(rects->renderRectExisted(rect));
    }
    EXPECT_FALSE(rects->renderRectExisted(rect)) << "no rectangle is left naming a freed owner";
}

TEST_F(Registry, WindowDelegatesKeepTheCanvasRectangleAndDrawItsViewImage)
{
    OffsetMapper mapper;
    st_RenderRectInfo info;
    info.srcObj = picture;
    info.srcType = 1;
    info.dstObj = canvas;
    info.dstRect = box(20, 30, 64, 64); // view pixels
    info.mapper = &mapper;
    ZRenderRectBase *rect = rects->addRenderRectDelegate(info);
    EXPECT_TRUE(rect->isDelegate());
    EXPECT_EQ(rect->dstRect().pt[0].x, 120) << "the canvas rectangle";
    rect->dstRect() = box(150, 40, 64, 64);
    rect->update(false);
    EXPECT_EQ(rect->baseDstRect().pt[0].x, 50);
    const QImage image = view(canvas);
    EXPECT_EQ(boxMismatches(image, 50, 40, 114, 104, qRgb(255, 0, 0), qRgb(0, 0, 0)), 0);
    // Width and height come from the canvas rectangle
    float w = 0;
    float h = 0;
    rect->sizeOfDst(&w, &h);
    EXPECT_EQ(w, 64);
}
