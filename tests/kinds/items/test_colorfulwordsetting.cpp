#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>

#include "kinds/items/arttext/cmdaddcolorfulword.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/arttext/cmdmodifycolorfulword.h"
#include "mediacommandfixture.h"
#include "zvhostilestate.h"
#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace mediacmdtest {
namespace {

ColorfulWord::ZColorfulWordParam look()
{
    ColorfulWord::ZColorfulWordParam param;
    param.text = QStringLiteral("Welcome to the\nannual meeting of 2027");
    param.size = QSize(1280, 200);
    param.brush = QBrush(Qt::yellow);
    param.font = QFont(QStringLiteral("DejaVu Sans"), 48);
    param.outline = true;
    param.outlinePen = QPen(Qt::red, 5);
    param.shadowOffsetX = 3.5;
    param.animationIndex = 4;
    param.scrollGap = 80;
    param.scroll = true;
    return param;
}

TEST(ArtTextLook, DefaultsAndTheStreamFormInItsOrder)
{
    const ColorfulWord::ZColorfulWordParam defaults;
    EXPECT_EQ(defaults.font.pointSize(), 70);
    EXPECT_EQ(defaults.alignment, 132);
    EXPECT_EQ(defaults.backgroundColor, QColor(Qt::transparent));
    EXPECT_EQ(defaults.brush, QBrush(Qt::white));
    EXPECT_EQ(defaults.outlinePen.color(), QColor(255, 255, 255, 60));
    EXPECT_EQ(defaults.outlinePen.width(), 3);
    EXPECT_EQ(defaults.size, QSize(1920, 300));
    EXPECT_EQ(defaults.switchDuration, 2000);
    EXPECT_EQ(defaults.holdDuration, 5000);
    EXPECT_EQ(defaults.scrollStep, 5);
    EXPECT_EQ(defaults.scrollGap, 50);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << look();
    }
    QDataStream in(bytes);
    qint32 alignment, animation, switchDuration;
    QColor background;
    QImage texture;
    QBrush first, second;
    QFont font;
    in >> alignment >> animation >> switchDuration >> background >> texture >> first >> second >> font;
    EXPECT_EQ(alignment, 132);
    EXPECT_EQ(animation, 4);
    EXPECT_EQ(switchDuration, 2000);
    EXPECT_EQ(first, QBrush(Qt::yellow));
    EXPECT_EQ(second, first) << "the brush is written twice";
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));

    ColorfulWord::ZColorfulWordParam back;
    QDataStream again(bytes);
    again >> back;
    EXPECT_EQ(again.status(), QDataStream::Ok);
    EXPECT_TRUE(again.atEnd());
    EXPECT_EQ(back.text, look().text);
    EXPECT_EQ(back.outlinePen, look().outlinePen);
    EXPECT_EQ(back.shadowOffsetX, 3.5);
    EXPECT_EQ(back.scrollGap, 80);
    EXPECT_TRUE(back.scroll);
}

class ArtTextCommands : public MediaCommandTest
{
protected:
    template <class Item, class Add>
    Item *add()
    {
        return dynamic_cast<Item *>(
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new Add(ZSafeObjectRegistry::createGuid(), media))).template value<QObject *>());
    }
};

TEST_F(ArtTextCommands, TheLookTravelsWholeAndNamesAndSizesTheItem)
{
    auto *text = add<ZColofulWordMediaItem, CmdImpl::Media::AddColorfulWord>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->info().width, 1920) << "a new item takes the default look's size";
    EXPECT_FALSE(text->settingsChanged());

    mediatest::Recorder recorder({1605});
    ZCMD::ZCommandPtr typed(new CmdImpl::Media::ModifyColorfulWord(text, look()));
    ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(238, typed->pack().clone());
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->pack() == typed->pack());
    EXPECT_EQ(rebuilt->commandAttributes(), 5);
    EXPECT_FALSE(typed->merge(rebuilt));
    ZCMD::executeCommand(rebuilt);

    EXPECT_EQ(text->name(), QStringLiteral("Welcome to the annua")) << "20 characters, the line feed a blank";
    EXPECT_EQ(text->info().width, 1280);
    EXPECT_EQ(text->info().height, 200);
    EXPECT_TRUE(text->settingsChanged());
    EXPECT_EQ(text->settings().brush, QBrush(Qt::yellow));
    EXPECT_EQ(text->settings().outlinePen, QPen(Qt::red, 5));
    EXPECT_EQ(text->settings().animationIndex, 4);
    EXPECT_TRUE(text->settings().scroll);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.payloads(1605), (QList<const void *>{text}));
}

TEST_F(ArtTextCommands, RunsOnlyOnArtTextAndAMissingLookReadsEmpty)
{
    auto *weather = add<ZMediaItemBase, CmdImpl::Media::AddWeather>();
    ASSERT_TRUE(weather);
    ZCMD::ZCommandPtr onWeather = ZCMD::createCommand(238, CmdImpl::Media::ModifyColorfulWord(weather, look()).pack().clone());
    EXPECT_FALSE(onWeather->canExecute()) << "a weather item is no art text";

    ZDataPack bare = CmdImpl::Media::ModifyColorfulWord(nullptr, look()).pack().clone();
    bare.removeValue("_key1");
    auto empty = ZCMD::createCommand(238, bare).dynamicCast<CmdImpl::Media::ModifyColorfulWord>();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->settings().text.isEmpty());
    EXPECT_EQ(empty->settings().size, QSize(0, 0));
}

TEST_F(ArtTextCommands, TheLookComesBackWithTheProjectUnderTheItemsName)
{
    auto *text = add<ZColofulWordMediaItem, CmdImpl::Media::AddColorfulWord>();
    ASSERT_TRUE(text);
    const QString guid = text->guid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::ModifyColorfulWord(text, look())));
    text->rename(QStringLiteral("Opening"), true);

    reopenLibrary();
    auto *back = dynamic_cast<ZColofulWordMediaItem *>(manager->findItem(guid));
    ASSERT_TRUE(back) << "made by the art text's creator from its pack";
    EXPECT_EQ(back->name(), QStringLiteral("Opening")) << "the saved name, not the one the text gives";
    EXPECT_EQ(back->settings().text, look().text) << "the look travels in the state map";
    EXPECT_EQ(back->settings().brush, QBrush(Qt::yellow));
    EXPECT_EQ(back->settings().animationIndex, 4);
    EXPECT_EQ(back->info().width, 1280);
    EXPECT_EQ(back->info().height, 200);
}

// A peer's command whose look holds a texture of 16000 x 16000 pixels (about 6 MB as a file, 1 GB
// decoded): the texture is refused before it is decoded, the rest of the look is applied.
TEST_F(ArtTextCommands, ATextureBeyondThePictureLimitsIsLeftOutAndTheRestOfTheLookApplies)
{
    auto *text = add<ZColofulWordMediaItem, CmdImpl::Media::AddColorfulWord>();
    ASSERT_TRUE(text);
    const QString words = QStringLiteral("纹理之后的字");
    const struct
    {
        QSize size;
        bool textureBrush;
    } cases[] = {{QSize(16000, 16000), false}, {QSize(16000, 16000), true}, {QSize(8193, 2), false}, {QSize(7681, 4321), true}};
    for (const auto &c : cases) {
        const QSize size = c.size;
        ZDataPack pack = CmdImpl::Media::ModifyColorfulWord(text, look()).pack().clone();
        pack.setValue("_key1", zvtest::artTextLook(words + QString::number(size.width()),
                                                   zvtest::zeroPng(quint32(size.width()), quint32(size.height())),
                                                   c.textureBrush));
        ZCMD::ZCommandPtr command = ZCMD::createCommand(238, pack);
        ASSERT_TRUE(command);
        ZCMD::executeCommand(command);
        EXPECT_EQ(text->settings().text, words + QString::number(size.width())) << size.width();
        EXPECT_EQ(text->settings().size, QSize(1920, 300)) << size.width();
        EXPECT_TRUE(text->settings().textureImage.isNull()) << size.width() << " was decoded";
        EXPECT_NE(text->settings().brush.style(), Qt::TexturePattern) << size.width() << " was decoded";
    }
    // Within the limits the texture is taken, as the picture and as the texture brush
    ZDataPack pack = CmdImpl::Media::ModifyColorfulWord(text, look()).pack().clone();
    pack.setValue("_key1", zvtest::artTextLook(words, zvtest::zeroPng(64, 32), true));
    ZCMD::executeCommand(ZCMD::createCommand(238, pack));
    EXPECT_EQ(text->settings().text, words);
    EXPECT_EQ(text->settings().textureImage.size(), QSize(64, 32));
    EXPECT_EQ(text->settings().brush.style(), Qt::TexturePattern) << "a texture fill is read back";
    EXPECT_EQ(text->settings().brush.textureImage().size(), QSize(64, 32));
}

} // namespace
} // namespace mediacmdtest
