#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QStringList>

#include "kinds/items/boxbody/st_boxbodymediastru.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/st_subtitlemediastru.h"
#include "base/core/zbinder.h"
#include "base/core/zpacktextforms.h"
#include "base/core/zdatapack.h"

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

// Values as the XML reader stores them (texts), failed conversions, unknown and invalid entries;
// a record full of other values gets the new record's value for every key the pack lacks; a bound
// pack answers through its getters.
TEST(MediaInfoRecord, UnpackTakesEachKeyTheStoredOrBoundPackHolds)
{
    const auto filled = [] {
        st_MediaInfoStru r;
        r.name = "old";
        r.path = "/old";
        r.type = 9;
        r.excp = "old";
        r.width = r.height = 7;
        r.region = PointRect{{{1, 1}, {2, 2}, {3, 3}, {4, 4}}};
        r.aspect = 3.0f;
        r.size = r.duration = 7;
        r.bAlwaysOpen = r.bHdrToSdr = true;
        r.interLacedMode = r.iVideoNum = r.iSoundChannelNum = 7;
        r.formatText = "probed";
        return r;
    };
    ZDataPack stored;
    stored.setValue("resourceid", "{s}");
    stored.setValue("type", "4");
    stored.setValue("width", "wide");
    stored.setValue("duration", "123456789012");
    stored.setValue("bAlwaysOpen", "true");
    stored.setValue("region", "0,0,10,0,0,5,10,5");
    stored.setValue("name", QVariant());
    stored.setValue("unknown", 5);

    int boundType = 2;
    QString boundPath = "/bound.mp4";
    ZBinder binder;
    binder.bindField("type", &boundType);
    binder.bindField("path", &boundPath);
    ZDataPack bound = binder.pack();
    bound.setValue("height", "720");

    st_MediaInfoStru fromStored = filled();
    fromStored.unpack(stored);
    EXPECT_EQ(fromStored.resourceid, "{s}");
    EXPECT_EQ(fromStored.type, 4);
    EXPECT_EQ(fromStored.width, 0) << "a failed conversion gives zero";
    EXPECT_EQ(fromStored.duration, 123456789012LL);
    EXPECT_TRUE(fromStored.bAlwaysOpen);
    EXPECT_EQ(fromStored.region.pt[3].x, 10);
    EXPECT_EQ(fromStored.region.pt[3].y, 5);
    EXPECT_EQ(fromStored.name, "") << "an invalid entry counts as missing";
    EXPECT_EQ(fromStored.formatText, "probed") << "not a packed field";

    st_MediaInfoStru fromBound = filled();
    fromBound.unpack(bound);
    EXPECT_EQ(fromBound.type, 2);
    EXPECT_EQ(fromBound.path, "/bound.mp4");
    EXPECT_EQ(fromBound.height, 720);
    EXPECT_EQ(fromBound.resourceid.size(), 38) << "no id: a new GUID";

    const st_MediaInfoStru fresh;
    for (const st_MediaInfoStru *r : {&fromStored, &fromBound}) {
        EXPECT_EQ(r->excp, fresh.excp);
        EXPECT_FLOAT_EQ(r->aspect, fresh.aspect);
        EXPECT_EQ(r->size, fresh.size);
        EXPECT_EQ(r->bHdrToSdr, fresh.bHdrToSdr);
        EXPECT_EQ(r->interLacedMode, fresh.interLacedMode);
        EXPECT_EQ(r->iVideoNum, fresh.iVideoNum);
        EXPECT_EQ(r->iSoundChannelNum, fresh.iSoundChannelNum);
    }
    EXPECT_EQ(fromBound.width, fresh.width);
    EXPECT_EQ(fromBound.bAlwaysOpen, fresh.bAlwaysOpen);
    EXPECT_EQ(fromStored.height, fresh.height);
    EXPECT_EQ(fromStored.path, fresh.path);
    EXPECT_EQ(fromBound.region.pt[3].x, fresh.region.pt[3].x);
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
