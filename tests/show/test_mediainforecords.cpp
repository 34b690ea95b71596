#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QStringList>

#include "st_boxbodymediastru.h"
#include "st_mediainfostru.h"
#include "st_subtitlemediastru.h"
#include "zpacktextforms.h"
#include "zdatapack.h"

namespace {

QStringList mediaKeys(const ZDataPack &pack)
{
    QStringList keys;
    for (const auto &pair : pack.attributes())
        keys << pair.first;
    return keys;
}

const QStringList BaseKeys = {"resourceid", "name", "path", "type", "excp", "width", "height", "region",
                              "aspect", "size", "duration", "bAlwaysOpen", "interLacedMode", "iVideoNum",
                              "bHdrToSdr", "iSoundChannelNum"};

} // namespace

TEST(MediaInfoRecord, BaseRoundTripAndDefaults)
{
    st_MediaInfoStru info;
    EXPECT_EQ(info.type, 1);
    EXPECT_EQ(info.excp, "Unkown Exception");
    EXPECT_EQ(info.duration, 60000);
    info.resourceid = "{m}";
    info.name = "视频";
    info.path = "/media/a.mp4";
    info.type = 2;
    info.region = PointRect{{{0.4, 0.6}, {99.5, 0}, {0, 50.2}, {99.5, 50.2}}};
    info.size = 1LL << 33;
    info.iSoundChannelNum = 6;
    ZDataPack pack;
    info.pack(pack);
    EXPECT_EQ(mediaKeys(pack), BaseKeys);

    st_MediaInfoStru back;
    back.unpack(ZDataPack::fromByteArray(pack.toByteArray()));
    EXPECT_EQ(back.resourceid, "{m}");
    EXPECT_EQ(back.name, "视频");
    EXPECT_EQ(back.path, "/media/a.mp4");
    EXPECT_EQ(back.type, 2);
    EXPECT_EQ(back.size, 1LL << 33);
    EXPECT_EQ(back.iSoundChannelNum, 6);
    EXPECT_EQ(back.region.pt[0].x, 0) << "the region is stored rounded";
    EXPECT_EQ(back.region.pt[0].y, 1);
    EXPECT_EQ(back.region.pt[1].x, 100);

    st_MediaInfoStru empty;
    empty.width = 5;
    empty.unpack(ZDataPack());
    EXPECT_EQ(empty.resourceid.size(), 38) << "a new GUID";
    EXPECT_EQ(empty.width, 1920) << "missing keys keep the new record's values";
    EXPECT_EQ(empty.height, 1080);
    EXPECT_FLOAT_EQ(empty.aspect, 1.0f);
    EXPECT_EQ(empty.duration, 60000);
    EXPECT_EQ(empty.type, 1);
    EXPECT_EQ(empty.interLacedMode, 2);
}

TEST(MediaInfoRecord, SubtitleColoursAndFont)
{
    st_SubtitleMediaStru sub;
    EXPECT_EQ(sub.text, "请输入内容");
    EXPECT_EQ(sub.font.pointSize(), 40);
    sub.frontColor = QColor(10, 20, 30, 128);
    sub.font.setPointSize(22);
    ZDataPack pack;
    sub.pack(pack);
    QStringList expected = BaseKeys;
    expected << "text" << "font" << "frontColor" << "bkColor" << "align" << "valign" << "displayMode" << "fold"
             << "areaWidth" << "areaHeight" << "foldSize" << "scrollSpeed" << "scrollDirection" << "scrollSpace";
    EXPECT_EQ(mediaKeys(pack), expected);
    EXPECT_EQ(pack.value("frontColor").toString(), "10,20,30,128");

    st_SubtitleMediaStru back;
    back.unpack(pack);
    EXPECT_EQ(back.frontColor, QColor(10, 20, 30, 128)) << "alpha survives";
    EXPECT_EQ(back.font.pointSize(), 22);

    struct Case
    {
        QString text;
        QColor expected;
    } cases[] = {{"255,0,0,255", QColor(255, 0, 0, 255)}, {"255,0,0", QColor(0, 0, 0, 255)}};
    for (const Case &c : cases) {
        ZDataPack p;
        p.setValue("frontColor", c.text);
        st_SubtitleMediaStru s;
        s.unpack(p);
        EXPECT_EQ(s.frontColor, c.expected) << c.text.toStdString();
        EXPECT_EQ(s.foldSize, 8192);
    }
}

TEST(MediaInfoRecord, BoxBodyKeysAndColours)
{
    st_BoxBodyMediaStru box;
    ZDataPack pack;
    box.pack(pack);
    const QStringList keys = mediaKeys(pack);
    ASSERT_EQ(keys.size(), 48);
    EXPECT_EQ(keys.mid(0, 16), BaseKeys);
    EXPECT_EQ(keys.mid(16, 4), QStringList({"boxWidth", "boxHeight", "boxRow", "boxCol"}));
    EXPECT_EQ(keys.mid(43), QStringList({"brush", "colorBar", "numColor", "oddColor", "evenColor"}));
    EXPECT_EQ(pack.value("innerColor").toString(), "255,255,255,255");
    EXPECT_EQ(pack.value("outerColor").toString(), "255,255,255,255");
    EXPECT_EQ(pack.value("diagonalColor").toString(), "75,255,168,255");

    box.boxRow = 3;
    box.ringColor = QColor(1, 2, 3);
    QLinearGradient gradient(0, 0, 50, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    box.brush = QBrush(gradient);
    ZDataPack changed;
    box.pack(changed);
    st_BoxBodyMediaStru back;
    back.unpack(changed);
    EXPECT_EQ(back.boxRow, 3);
    EXPECT_EQ(back.ringColor, QColor(1, 2, 3));
    ASSERT_NE(back.brush.gradient(), nullptr);
    EXPECT_EQ(back.brush.gradient()->stops().size(), 2);
    EXPECT_EQ(back.brush.gradient()->stops().at(1).second, QColor(Qt::blue));

    st_BoxBodyMediaStru empty;
    empty.boxRow = 1;
    empty.unpack(ZDataPack());
    EXPECT_EQ(empty.boxRow, 8);
    EXPECT_EQ(empty.colorBar, "#ff5d79,#0fafef");
}

// A brush text from a project file whose gradient declares far more stops than it carries is
// refused as a whole, never handed to Qt's reader, which reserves the declared count first
TEST(MediaInfoRecord, BrushTextWithAnOversizedStopCountIsRefused)
{
    QLinearGradient gradient(0, 0, 100, 0);
    gradient.setColorAt(0.25, Qt::red);
    gradient.setColorAt(0.5, Qt::green);
    gradient.setColorAt(0.75, Qt::blue);
    const QString good = ZPackTextForms::brushToText(QBrush(gradient));
    ASSERT_EQ(ZPackTextForms::brushFromText(good).gradient()->stops().size(), 3);

    QByteArray bytes = QByteArray::fromBase64(good.toLatin1());
    // The stop count (3) stands right before the first stop's position, 0.25 as a double
    const QByteArray count("\x00\x00\x00\x03\x3f\xd0", 6);
    const int at = bytes.indexOf(count);
    ASSERT_GE(at, 0);
    bytes.replace(at, 4, QByteArray("\x10\x00\x00\x00", 4));
    const QBrush refused = ZPackTextForms::brushFromText(QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(refused.style(), Qt::NoBrush);
}
