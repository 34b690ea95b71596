// The art-text item on the real engine: its renderer's frames reach the canvas, new settings
// reach the renderer at the next frame, and the item's name and size follow its text.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>

#include "arttextfixture.h"
#include "engine/core/izorvanemedia.h"
#include "rectsengine.h"
#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "kinds/items/arttext/zcolorfulword.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlotteryitem.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"

using namespace rectstest;
using namespace arttexttest;

namespace {

class ArtTextEngine : public RectsEngine
{
protected:
    void TearDown() override
    {
        ZRenderRectManager *rects = ZRenderRectManager::instance();
        rects->removeRenderRects(rects->allRects());
        whileStepping([this] {
            delete file;
            file = nullptr;
            item.reset();
        });
        RectsEngine::TearDown();
    }

    // The art text in yellow on transparent, its picture drawn whole at the canvas's top left.
    ZRenderRectBase *placeArtText(const QString &text)
    {
        item.reset(ZColofulWordMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
        ColorfulWord::ZColorfulWordParam look = item->settings();
        look.text = text;
        look.font = QFont(QStringLiteral("DejaVu Sans"), 36);
        look.brush = QBrush(Qt::yellow);
        look.size = QSize(300, 100);
        look.animationIndex = 0;
        look.switchDuration = 200;
        look.holdDuration = 60000;
        item->applySettings(look);
        file = new ZProgramFileItemBase(ZSafeObjectRegistry::createGuid(), item.get());
        IZorvaneMedia *core = file->createCore(item.get(), file->previewMode());
        if (!core)
            return nullptr;
        st_RenderRectInfo rect;
        rect.owner = file;
        rect.srcObj = core;
        rect.srcType = 1;
        rect.srcRect = box(0, 0, 300, 100);
        rect.dstObj = canvas;
        rect.dstRect = box(0, 0, 300, 100);
        return ZRenderRectManager::instance()->addRenderRect(rect);
    }

    // Yellow pixels of the canvas's art-text area.
    int yellowPixels()
    {
        const QImage shown = view(canvas);
        int count = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x) {
                const QRgb p = shown.pixel(x, y);
                count += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60 ? 1 : 0;
            }
        return count;
    }

    bool yellowWithin(int timeoutMs, const std::function<bool(int)> &wanted)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            if (wanted(yellowPixels()))
                return true;
            QThread::msleep(20);
        } while (timer.elapsed() < timeoutMs);
        return false;
    }

    std::unique_ptr<ZColofulWordMediaItem> item;
    ZProgramFileItemBase *file = nullptr;
};

TEST_F(ArtTextEngine, TheCanvasShowsTheRenderersFramesAndNewSettingsAtTheNextFrame)
{
    ASSERT_NE(placeArtText(QStringLiteral("IIII")), nullptr) << "the engine object was made";
    EXPECT_EQ(item->info().width, 300);
    EXPECT_EQ(item->name(), QStringLiteral("IIII"));
    int narrow = 0;
    ASSERT_TRUE(yellowWithin(15000, [&narrow](int count) {
        narrow = count;
        return count > 100;
    })) << "the text switches in and stands on the canvas: " << narrow;
    EXPECT_FALSE(item->settingsChanged()) << "the first frame took the settings";

    // Wider letters: the renderer takes the new record at its next frame and switches again
    ColorfulWord::ZColorfulWordParam look = item->settings();
    look.text = QStringLiteral("WWWWWW");
    item->applySettings(look);
    EXPECT_EQ(item->name(), QStringLiteral("WWWWWW"));
    int wide = 0;
    EXPECT_TRUE(yellowWithin(15000, [&](int count) {
        wide = count;
        return count > narrow * 2;
    })) << narrow << " then " << wide;
    EXPECT_FALSE(item->drawPicture().isNull()) << "the last frame served is kept";
}

// The prize draw held by a program lottery item: the canvas shows its idle artwork (deep red)
TEST_F(ArtTextEngine, APrizeDrawShowsItsIdleArtworkOnTheCanvas)
{
    std::unique_ptr<ZLotteryMediaItem> draw(ZLotteryMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
    auto *program = new ZProgramLotteryItem(ZSafeObjectRegistry::createGuid(), draw.get());
    IZorvaneMedia *core = program->createCore(draw.get(), program->previewMode());
    ASSERT_NE(core, nullptr);
    st_RenderRectInfo rect;
    rect.owner = program;
    rect.srcObj = core;
    rect.srcType = 1;
    rect.srcRect = box(0, 0, 960, 600);
    rect.dstObj = canvas;
    rect.dstRect = box(0, 0, 320, 180);
    ASSERT_NE(ZRenderRectManager::instance()->addRenderRect(rect), nullptr);
    QElapsedTimer timer;
    timer.start();
    int red = 0;
    do {
        const QImage shown = view(canvas);
        red = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const QRgb p = shown.pixel(x, y);
                red += qRed(p) > 120 && qGreen(p) < 70 && qBlue(p) < 80 ? 1 : 0;
            }
        if (red > 5000)
            break;
        QThread::msleep(20);
    } while (timer.elapsed() < 15000);
    EXPECT_GT(red, 5000) << "the gift box artwork fills the middle of the canvas";
    // The picture is made at the size the rectangle shows it
    QElapsedTimer fitting;
    fitting.start();
    while (fitting.elapsed() < 10000 && draw->info().width != 320) {
        view(canvas);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(draw->info().width, 320);
    EXPECT_EQ(draw->info().height, 180);
    EXPECT_EQ(draw->layerPicture(0).size(), QSize(320, 180));
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    rects->removeRenderRects(rects->allRects());
    whileStepping([&] {
        delete program;
        draw.reset();
    });
}

// Two programs in different display modes each show their own picture; a third of the first
// mode shares the first one's object, and a mode change moves a program to the other object
TEST_F(ArtTextEngine, EachDisplayModeOfAPrizeDrawHasItsOwnEngineObject)
{
    std::unique_ptr<ZLotteryMediaItem> draw(ZLotteryMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
    auto *drawView = new ZProgramLotteryItem(ZSafeObjectRegistry::createGuid(), draw.get());
    auto *winners = new ZProgramLotteryItem(ZSafeObjectRegistry::createGuid(), draw.get());
    auto *second = new ZProgramLotteryItem(ZSafeObjectRegistry::createGuid(), draw.get());
    winners->setLotteryDisplayMode(1);
    IZorvaneMedia *idleCore = drawView->createCore(draw.get(), 0);
    IZorvaneMedia *listCore = winners->createCore(draw.get(), 0);
    IZorvaneMedia *sharedCore = second->createCore(draw.get(), 0);
    ASSERT_NE(idleCore, nullptr);
    ASSERT_NE(listCore, nullptr);
    EXPECT_NE(idleCore, listCore) << "one object per display mode";
    EXPECT_EQ(sharedCore, idleCore) << "holders of one mode share its object";
    EXPECT_EQ(draw->modeOfCore(listCore), 1);
    EXPECT_EQ(draw->cores().size(), 2);

    auto show = [this](ZProgramLotteryItem *owner, IZorvaneMedia *core, int left) {
        st_RenderRectInfo rect;
        rect.owner = owner;
        rect.srcObj = core;
        rect.srcType = 1;
        rect.srcRect = box(0, 0, 960, 600);
        rect.dstObj = canvas;
        rect.dstRect = box(left, 0, 320, 180);
        return ZRenderRectManager::instance()->addRenderRect(rect);
    };
    ASSERT_NE(show(drawView, idleCore, 0), nullptr);
    ASSERT_NE(show(winners, listCore, 320), nullptr);
    auto deepRed = [](const QImage &shown, int left) {
        int red = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = left; x < left + 320; ++x) {
                const QRgb p = shown.pixel(x, y);
                red += qRed(p) > 120 && qGreen(p) < 70 && qBlue(p) < 80 ? 1 : 0;
            }
        return red;
    };
    QElapsedTimer timer;
    timer.start();
    int idleRed = 0;
    int listRed = 0;
    do {
        const QImage shown = view(canvas);
        idleRed = deepRed(shown, 0);
        listRed = deepRed(shown, 320);
        if (idleRed > 5000)
            break;
        QThread::msleep(20);
    } while (timer.elapsed() < 15000);
    EXPECT_GT(idleRed, 5000) << "the draw view shows the gift box artwork";
    EXPECT_LT(listRed, 500) << "the winners' list shows no artwork";

    // The draw view's program turns to the winners: it takes the mode-1 object, the mode-0 one
    // stays for the program still in mode 0
    drawView->setLotteryDisplayMode(1);
    EXPECT_EQ(drawView->coreObj(), listCore);
    EXPECT_EQ(draw->cores().size(), 2);
    whileStepping([&] { second->releaseCore(draw.get(), sharedCore); });
    EXPECT_EQ(draw->cores().size(), 1) << "the last holder of mode 0 let its object go";
    EXPECT_EQ(draw->modeOfCore(idleCore), 0);
    EXPECT_EQ(draw->cores().value(0), listCore);

    ZRenderRectManager *rects = ZRenderRectManager::instance();
    rects->removeRenderRects(rects->allRects());
    whileStepping([&] {
        delete drawView;
        delete winners;
        delete second;
        draw.reset();
    });
}

TEST(ArtTextItem, TheNameIsTheFirstTwentyCharactersAndASizeBeyondTheLargestScreenIsHeld)
{
    std::unique_ptr<ZColofulWordMediaItem> item(ZColofulWordMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
    EXPECT_EQ(item->mimeText(), QStringLiteral("zmedia/colorfulWord"));
    EXPECT_EQ(item->info().width, 1920);
    EXPECT_EQ(item->info().height, 300);
    EXPECT_EQ(item->name(), QStringLiteral("请输入内容"));
    ColorfulWord::ZColorfulWordParam look = item->settings();
    look.text = QStringLiteral("first line\nsecond line is long");
    look.size = QSize(90000, 0);
    item->applySettings(look);
    EXPECT_EQ(item->name(), QStringLiteral("first line second li"));
    EXPECT_EQ(item->info().width, 3840);
    EXPECT_EQ(item->info().height, 1);
    EXPECT_TRUE(item->settingsChanged());
}

} // namespace
