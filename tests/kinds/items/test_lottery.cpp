// The prize draw: refusals, the draw's states, where the roll comes to rest, winners and give-ups,
// the state bytes, and its pictures checked at pixels.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "arttextfixture.h"
#include "mediafixture.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "base/core/zsafeobjectregistry.h"

using namespace arttexttest;

namespace {

class Lottery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        QStringList files;
        for (int i = 0; i < 5; ++i) {
            QImage photo(60, 80, QImage::Format_ARGB32);
            photo.fill(colours[i]);
            const QString file = QStringLiteral("%1.png").arg(QChar('A' + i));
            ASSERT_TRUE(photo.save(folder.filePath(file)));
            files << file;
        }
        data.name = QStringLiteral("Gala");
        data.personFolder = folder.path();
        data.setPersonFiles(files);
        data.awards = {LotteryAward{QStringLiteral("特等奖"), 1, 0}, LotteryAward{QStringLiteral("一等奖"), 3, 0}};
        draw.reset(new ZLotteryMediaItem(ZSafeObjectRegistry::createGuid(), data));
    }

    // Starts a draw and waits for it to roll.
    bool rolling()
    {
        if (draw->toggleDraw() != -2)
            return false;
        return QTest::qWaitFor([this] { return draw->drawState() == 2; }, 5000);
    }

    QTemporaryDir folder;
    LotteryData data;
    std::unique_ptr<ZLotteryMediaItem> draw;
};

TEST_F(Lottery, ANewDrawHasItsAwardsAndEveryPersonAsACandidate)
{
    const LotteryData defaults = LotteryData::makeDefault();
    ASSERT_EQ(defaults.awards.size(), 3);
    EXPECT_EQ(defaults.awards.at(0).name, QStringLiteral("特等奖"));
    EXPECT_EQ(defaults.awards.at(0).places, 1);
    EXPECT_EQ(defaults.awards.at(1).places, 3);
    EXPECT_EQ(defaults.awards.at(2).places, 5);

    EXPECT_EQ(draw->name(), QStringLiteral("Gala"));
    EXPECT_EQ(draw->currentAward(), QStringLiteral("特等奖"));
    EXPECT_EQ(draw->drawState(), 0);
    QStringList sorted = draw->candidates();
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"A.png", "B.png", "C.png", "D.png", "E.png"}));
    EXPECT_EQ(draw->photoSize(), QSize(60, 80));
    EXPECT_FALSE(draw->isDrawStarted());
    EXPECT_EQ(draw->mimeText(), QStringLiteral("zmedia/lottery"));
}

TEST_F(Lottery, RefusalsAndTheDrawStatesWithOneMessageEach)
{
    LotteryData nobody = data;
    nobody.setPersonFiles({});
    ZLotteryMediaItem empty(ZSafeObjectRegistry::createGuid(), nobody);
    EXPECT_EQ(empty.toggleDraw(), 4) << "nobody to draw";
    EXPECT_EQ(empty.drawState(), 0);
    LotteryData noAwards = data;
    noAwards.awards.clear();
    ZLotteryMediaItem unawarded(ZSafeObjectRegistry::createGuid(), noAwards);
    EXPECT_EQ(unawarded.toggleDraw(), 5) << "no award to draw for";

    QCoreApplication::processEvents();
    mediatest::Recorder recorder({1622, 1625});
    ASSERT_TRUE(rolling());
    EXPECT_EQ(draw->toggleDraw(), -2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return draw->drawState() == 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.count(1622), 4) << "spinning up, rolling, slowing down, idle";
    EXPECT_EQ(recorder.count(1625), 1) << "the winner";
    EXPECT_EQ(draw->awardWinners().value(QStringLiteral("特等奖")).size(), 1);
    EXPECT_EQ(draw->candidates().size(), 4);
    EXPECT_TRUE(draw->isDrawStarted());
    EXPECT_EQ(draw->toggleDraw(), 5) << "the one place is taken";
}

TEST_F(Lottery, TheRollComesToRestOnTheEighteenthCandidateAfterTheOneOnShow)
{
    draw->setRollPosition(585);
    EXPECT_EQ(draw->rollPosition(), 135) << "wrapped into [0, 5 × 30)";
    const QStringList order = draw->candidates();
    EXPECT_EQ(draw->candidateOnShow(), order.at(4));

    ASSERT_TRUE(rolling());
    draw->setRollPosition(40);
    EXPECT_EQ(draw->candidateOnShow(), order.at(1));
    draw->pick(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return draw->drawState() == 0; }, 5000));
    const QVector<LotteryWinner> won = draw->winnerList(false);
    ASSERT_EQ(won.size(), 1);
    EXPECT_EQ(won.first().person, order.at(4)) << "585 wraps to 135: the fifth in roll order";
    EXPECT_FALSE(draw->candidates().contains(order.at(4)));

    // The draw view shows the winner: the frame's gold and his red, green, ... photo
    const QImage shown = draw->layerPicture(0);
    EXPECT_GT(opaquePixels(shown), 1000);
}

TEST_F(Lottery, AGiveUpFreesAPlaceAndAddOneGrowsTheCurrentAward)
{
    ASSERT_TRUE(draw->changeAward(QStringLiteral("一等奖")));
    EXPECT_FALSE(draw->changeAward(QStringLiteral("一等奖")));
    draw->addOne();
    EXPECT_EQ(draw->data().awards.at(1).places, 4);
    for (const char *key : {"A.png", "B.png", "C.png", "D.png"})
        draw->finishOnce(QLatin1String(key));
    EXPECT_FALSE(draw->currentAwardHasRoom());
    EXPECT_EQ(draw->toggleDraw(), 5);
    draw->giveUp(QStringLiteral("B.png"));
    EXPECT_TRUE(draw->currentAwardHasRoom());
    EXPECT_FALSE(draw->candidates().contains(QStringLiteral("B.png"))) << "a given-up winner stays out of the draw";
    EXPECT_EQ(draw->winnerList(true).size(), 4);
    EXPECT_EQ(draw->winnerList(false).size(), 3);
    const LotteryData counted = draw->exportData(false);
    EXPECT_EQ(counted.awards.at(1).drawn, 3);
    EXPECT_EQ(counted.name, QStringLiteral("Gala"));

    // A reset brings everybody back
    draw->reset();
    EXPECT_EQ(draw->candidates().size(), 5);
    EXPECT_TRUE(draw->winners().isEmpty());
}

TEST_F(Lottery, TheStateSurvivesReopening)
{
    draw->changeAward(QStringLiteral("一等奖"));
    draw->finishOnce(QStringLiteral("C.png"));
    draw->finishOnce(QStringLiteral("E.png"));
    draw->giveUp(QStringLiteral("E.png"));
    const QByteArray bytes = draw->saveState();
    ZLotteryMediaItem back(ZSafeObjectRegistry::createGuid(), bytes);
    EXPECT_EQ(back.currentAward(), QStringLiteral("一等奖"));
    EXPECT_EQ(back.candidates(), draw->candidates());
    EXPECT_EQ(back.winners(), draw->winners());
    EXPECT_EQ(back.awardWinners(), draw->awardWinners());
    EXPECT_EQ(back.data().name, QStringLiteral("Gala"));
    EXPECT_EQ(back.data().persons.size(), 5) << "the pictures come again from the folder";
    EXPECT_EQ(back.photoSize(), QSize(60, 80));

    ZLotteryMediaItem cut(ZSafeObjectRegistry::createGuid(), bytes.left(bytes.size() / 3));
    EXPECT_TRUE(cut.candidates().isEmpty()) << "cut bytes read as an empty draw, not a broken one";
    ZLotteryMediaItem none(ZSafeObjectRegistry::createGuid(), QByteArray());
    EXPECT_EQ(none.toggleDraw(), 4);
}

TEST_F(Lottery, ListPicturesSmallTransparentNarrowInAFiveHundredWindowAndScrollWhenTooHigh)
{
    draw->changeAward(QStringLiteral("一等奖"));
    for (const char *key : {"A.png", "B.png", "C.png", "D.png"})
        draw->finishOnce(QLatin1String(key));
    for (const QSize size : {QSize(20, 300), QSize(300, 40)}) {
        draw->setLayerSize(1, size);
        EXPECT_EQ(opaquePixels(draw->layerPicture(1)), 0) << size.width() << "x" << size.height();
    }
    // An award without winners shows only its title; a narrow picture draws it in a window 500
    // units wide, so 400 pixels show it at 0.8 of its size
    ZLotteryMediaItem fresh(ZSafeObjectRegistry::createGuid(), data);
    fresh.setLayerSize(1, QSize(400, 600));
    const QRect narrow = inkBox(fresh.layerPicture(1), 100);
    fresh.setLayerSize(1, QSize(800, 1200));
    const QRect wide = inkBox(fresh.layerPicture(1), 100);
    ASSERT_FALSE(narrow.isNull());
    ASSERT_FALSE(wide.isNull());
    EXPECT_NEAR(double(narrow.height()) / wide.height(), 0.8, 0.1);
    EXPECT_LT(wide.bottom(), 200) << "the title only";
    fresh.setLayerSize(2, QSize(800, 600));
    EXPECT_EQ(opaquePixels(fresh.layerPicture(2)), 0) << "no block at all in the list of all awards";

    // Seven winners at 1000 wide: 980 / 306 = 3 columns, 3 rows, 146 + 3 × 134 = 548
    LotteryData many = data;
    QStringList files;
    for (int i = 0; i < 7; ++i) {
        const QString file = QStringLiteral("P%1.png").arg(i);
        QImage photo(10, 10, QImage::Format_ARGB32);
        photo.fill(Qt::white);
        ASSERT_TRUE(photo.save(folder.filePath(file)));
        files << file;
    }
    many.setPersonFiles(files);
    many.awards = {LotteryAward{QStringLiteral("特等奖"), 7, 0}};
    ZLotteryMediaItem big(ZSafeObjectRegistry::createGuid(), many);
    for (const QString &file : files)
        big.finishOnce(file);
    big.setLayerSize(1, QSize(1000, 600));
    EXPECT_EQ(big.awardBlockHeight(QStringLiteral("特等奖"), 1), 548);
    // (the first drawing of the CJK title may still be finding its fallback face)
    big.layerPicture(1);
    const QImage still = big.layerPicture(1).copy();
    QTest::qWait(120);
    const QImage later = big.layerPicture(1);
    QRect differ;
    for (int y = 0; y < still.height(); ++y)
        for (int x = 0; x < still.width(); ++x)
            if (still.pixel(x, y) != later.pixel(x, y))
                differ |= QRect(x, y, 1, 1);
    EXPECT_TRUE(differ.isNull()) << "548 fits 600: still; changed " << differ.width() << " x " << differ.height();
    big.setLayerSize(1, QSize(1000, 500));
    const QImage first = big.layerPicture(1).copy();
    // Scrolling: a later picture differs (waited for, however slowly the clock runs)
    EXPECT_TRUE(QTest::qWaitFor([&] { return big.layerPicture(1) != first; }, 20000)) << "548 does not fit 500: scrolling";
    EXPECT_EQ(ZLotteryMediaItem::scrollOffset(500, 548, 0), 0 - 0) << "enters at the bottom edge";
    EXPECT_EQ(ZLotteryMediaItem::scrollOffset(500, 548, 1000), 100);
}

TEST_F(Lottery, BigPhotosAreKeptSmallAndTheLayoutTakesTheFilesSize)
{
    QImage huge(4000, 3000, QImage::Format_RGB32);
    huge.fill(Qt::darkGreen);
    ASSERT_TRUE(huge.save(folder.filePath(QStringLiteral("AAA.png"))));
    LotteryData big = data;
    big.setPersonFiles({QStringLiteral("AAA.png"), QStringLiteral("A.png")});
    const LotteryPerson *person = big.persons.find(QStringLiteral("AAA.png"));
    ASSERT_TRUE(person);
    EXPECT_EQ(person->picture.size(), QSize(1440, 1080));
    EXPECT_EQ(person->fileSize, QSize(4000, 3000));
    ZLotteryMediaItem draw(ZSafeObjectRegistry::createGuid(), big);
    EXPECT_EQ(draw.photoSize(), QSize(4000, 3000)) << "the layout is that of the file";
    const QStringList byName = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(byName.first(), QStringLiteral("A.png"));
}

TEST_F(Lottery, OnlyAProgramLotteryItemGetsTheEngineObject)
{
    mediatest::Holder stranger;
    EXPECT_EQ(draw->createCoreFor(&stranger, 0), nullptr);
    EXPECT_FALSE(draw->hasCore());
}

TEST_F(Lottery, TheIdleArtworkStandsAtItsPlace)
{
    const QImage idle = draw->layerPicture(0);
    ASSERT_EQ(idle.size(), QSize(960, 600));
    EXPECT_EQ(qAlpha(idle.pixel(100, 300)), 0);
    EXPECT_GT(qAlpha(idle.pixel(110, 300)), 200) << "drawn at (104, 0)";
    EXPECT_GT(qAlpha(idle.pixel(850, 300)), 200);
    EXPECT_EQ(qAlpha(idle.pixel(860, 300)), 0) << "752 wide";
}

} // namespace
