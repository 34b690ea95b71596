// The channel grid: a file item's sound channels (rows) against its sound card's outputs
// (columns), painted and toggled by clicks.
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "showfixture.h"
#include "model/media/st_mediainfostru.h"
#include "model/show/zaudiomixermanager.h"
#include "surfaces/audiopanels/zchanneltablewidget.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/media/zfilesoundchannelsetdlg.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"

using namespace showtest;

namespace channeltabletest {

QBitArray bitsOf(int size, std::initializer_list<int> set)
{
    QBitArray bits(size);
    for (int i : set)
        bits.setBit(i);
    return bits;
}

// Pixels of the green tick inside data cell (row, column)
int tickPixels(const QImage &image, int row, int column)
{
    int count = 0;
    for (int y = (row + 1) * 40 + 15; y < (row + 1) * 40 + 29; ++y) {
        for (int x = (column + 1) * 40 + 12; x < (column + 1) * 40 + 30; ++x) {
            const QRgb c = image.pixel(x, y);
            if (qGreen(c) > 120 && qRed(c) < 90 && qBlue(c) < 170)
                ++count;
        }
    }
    return count;
}

QImage painted(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class ChannelTable : public ShowTest
{
protected:
    ZProgramLayerItem *layer = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        ZProgramItem *program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        layer = program->getLayer(0);
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue("SoundCard1Index", 3);
        config->setConfigValue("SoundCard2Index", 7);
        config->setConfigValue("SoundCard3Index", -100);
        // Devices 3 and 7: stereo and eight channels
        engine->mixer.deviceChannels = {2, 2, 2, 2, 2, 2, 2, 8};
    }
    ZProgramFileItemBase *withChannels(int channels, int card)
    {
        ZMediaItemBase *item = makeMedia(MT_Video, "v");
        item->info().iSoundChannelNum = channels;
        ZProgramFileItemBase *file = place(layer, item);
        file->setSoundCard(card, false);
        return file;
    }
};

TEST_F(ChannelTable, AnItemWithoutChannelsOrCardGivesAnEmptyGridThatPaintsNothing)
{
    const struct
    {
        const char *what;
        int channels;
        int card;
        int storedIndex;
    } cases[] = {{"no sound channels", 0, 0, 3}, {"card set to none", 2, 2, -100},
                 {"a device the mixer does not list", 2, 2, 9}};
    for (const auto &c : cases) {
        ZConfiger::instance()->setConfigValue("SoundCard3Index", c.storedIndex);
        ZProgramFileItemBase *file = withChannels(c.channels, c.card);
        ZChannelTableWidget grid;
        grid.setFileItem(file);
        EXPECT_EQ(grid.rows(), 0) << c.what;
        EXPECT_EQ(grid.columns(), 0) << c.what;
        EXPECT_EQ(grid.size(), QSize(40, 40)) << c.what;
        const QImage image = painted(grid);
        EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 0)) << c.what << ": nothing painted";
    }
    ZConfiger::instance()->setConfigValue("SoundCard3Index", -100);

    ZChannelTableWidget none;
    none.setFileItem(nullptr);
    EXPECT_EQ(none.size(), QSize(40, 40));
}

TEST_F(ChannelTable, ShowsTheItemsRoutingWithHeadersAndTicks)
{
    ZProgramFileItemBase *file = withChannels(2, 1);
    file->setSoundChannels(bitsOf(16, {1, 8 + 5}), false);
    ZChannelTableWidget grid;
    grid.setFileItem(file);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.columns(), 8);
    EXPECT_EQ(grid.size(), QSize(8 * 40 + 40, 2 * 40 + 40));
    EXPECT_EQ(grid.channels(), file->soundChannels());

    const QImage image = painted(grid);
    EXPECT_EQ(image.pixel(86, 8), qRgb(52, 114, 192)) << "the column header";
    EXPECT_EQ(image.pixel(12, 100), qRgb(52, 114, 192)) << "the row header";
    EXPECT_EQ(image.pixel(120, 40), qRgb(238, 238, 238)) << "a grid line";
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool routed = file->soundChannels().testBit(row * 8 + column);
            EXPECT_EQ(tickPixels(image, row, column) > 10, routed) << row << "," << column;
        }
    }
}

TEST_F(ChannelTable, AClickTogglesExactlyItsCellAndHeadersChangeNothing)
{
    ZProgramFileItemBase *file = withChannels(2, 1);
    ZChannelTableWidget grid;
    grid.setFileItem(file);
    const QBitArray start = grid.channels();
    ASSERT_EQ(start, bitsOf(16, {0, 9}));
    for (const QPoint header : {QPoint(20, 20), QPoint(100, 20), QPoint(20, 100)}) {
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, header);
        EXPECT_EQ(grid.channels(), start) << header.x() << "," << header.y();
    }
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, ZChannelTableWidget::cellCentre(1, 3));
    EXPECT_EQ(grid.channels(), bitsOf(16, {0, 9, 11}));
    EXPECT_GT(tickPixels(painted(grid), 1, 3), 10);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, ZChannelTableWidget::cellCentre(0, 0));
    EXPECT_EQ(grid.channels(), bitsOf(16, {9, 11}));
    EXPECT_EQ(tickPixels(painted(grid), 0, 0), 0);
    EXPECT_EQ(file->soundChannels(), start) << "the item changes only when the owner applies the bits";
}

// The bits are read with the column count of the item's present card; bits shorter than the grid
// are made its size before painting or toggling
TEST_F(ChannelTable, TheCardsWidthLaysOutTheBits)
{
    ZProgramFileItemBase *file = withChannels(2, 0);
    ZChannelTableWidget grid;
    grid.setFileItem(file);
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_EQ(grid.channels(), bitsOf(4, {0, 3}));
    file->setSoundCard(1, false);
    grid.setFileItem(file);
    EXPECT_EQ(grid.columns(), 8);
    EXPECT_EQ(grid.channels(), bitsOf(16, {0, 9}));

    grid.setChannels(2, 2, bitsOf(1, {0}));
    painted(grid);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, ZChannelTableWidget::cellCentre(1, 1));
    EXPECT_EQ(grid.channels(), bitsOf(4, {0, 3}));
}

// The file's sound-channel dialog holds the grid and hands its ticks back
TEST_F(ChannelTable, TheSoundChannelDialogReturnsTheGridsTicks)
{
    ZProgramFileItemBase *file = withChannels(2, 0);
    ZFileSoundChannelSetDlg dialog;
    dialog.setFileItem(file);
    ASSERT_EQ(dialog.table()->columns(), 2);
    QTest::mouseClick(dialog.table(), Qt::LeftButton, Qt::NoModifier, ZChannelTableWidget::cellCentre(0, 1));
    EXPECT_EQ(dialog.soundChannels(), bitsOf(4, {0, 1, 3}));
    file->setSoundChannels(dialog.soundChannels(), false);
    EXPECT_EQ(engine->mixer.routes.value(recording::nameOf(file->coreObj())), "0>0,0>1,1>1");
}

TEST_F(ChannelTable, AStereoFileOnEightOutputsScrollsOnlyWhenLarger)
{
    ZProgramFileItemBase *file = withChannels(2, 1);
    QBitArray routed(16);
    routed.setBit(0);
    routed.setBit(9);
    file->setSoundChannels(routed, false);
    ZFileSoundChannelSetDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(594, 370));
    EXPECT_EQ(dialog.scrollArea()->size(), QSize(560, 348));
    EXPECT_EQ(dialog.table()->size(), QSize(40, 40)) << "empty until the file is set";
    EXPECT_TRUE(dialog.soundChannels().isEmpty());
    dialog.setFileItem(file);
    EXPECT_EQ(dialog.table()->rows(), 2);
    EXPECT_EQ(dialog.table()->columns(), 8);
    EXPECT_EQ(dialog.table()->size(), QSize(360, 120));
    EXPECT_EQ(dialog.soundChannels(), routed) << "the item's ticks";
    // Row 2, column 3 (counted from 1): bit 1 x 8 + 2
    QTest::mouseClick(dialog.table(), Qt::LeftButton, Qt::NoModifier, ZChannelTableWidget::cellCentre(1, 2));
    QBitArray ticked = routed;
    ticked.setBit(10);
    EXPECT_EQ(dialog.soundChannels(), ticked);
    EXPECT_EQ(file->soundChannels(), routed) << "the dialog never changes the item";
    dialog.show();
    EXPECT_FALSE(dialog.scrollArea()->verticalScrollBar()->isVisible());

    // Sixteen channels on sixteen outputs: 680 x 680, larger than the area
    ZFileSoundChannelSetDlg large;
    large.table()->setChannels(16, 16, QBitArray(256));
    EXPECT_EQ(large.table()->size(), QSize(680, 680));
    large.show();
    EXPECT_TRUE(large.scrollArea()->verticalScrollBar()->maximum() > 0);
    EXPECT_TRUE(large.scrollArea()->horizontalScrollBar()->maximum() > 0);
}

} // namespace channeltabletest
