#include <gtest/gtest.h>

#include <QStringList>

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zpointrect.h"

namespace {

PointRect quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    PointRect r{};
    r.pt[0] = {x1, y1};
    r.pt[1] = {x2, y2};
    r.pt[2] = {x3, y3};
    r.pt[3] = {x4, y4};
    return r;
}

st_MonitorInfoStru filledRecord()
{
    st_MonitorInfoStru r;
    r.guid = "{11111111-2222-3333-4444-555555555555}";
    r.virtualID = "{AAAAAAAA-2222-3333-4444-555555555555}";
    r.width = 3840;
    r.height = 2160;
    r.angle = 90;
    r.bNameHidden = true;
    r.locked = true;
    r.bClosed = true;
    r.transform = ScreenTransformLEDShaped;
    r.iBindPort = 2;
    r.omni = 3;
    r.splicing = 7;
    r.posInSrceenMangeDlg = quad(1, 2, 3, 4, 5, 6, 7, 8);
    r.position = quad(-10, -20, 1910, -20, -10, 1060, 1910, 1060);
    r.originalrect = QRect(1920, 0, 3840, 2160);
    r.name = "LED1";
    r.edid = "DELL U2720Q";
    r.address = "10.0.0.5";
    r.userName = "display-5";
    r.deformation = "warp";
    r.merge = "blend";
    r.spcialShaped = "1001";
    r.darkCompensate = 40;
    r.ndi_on = true;
    r.ndi_w = 640;
    r.ndi_h = 360;
    r.ndi_fps = 50;
    return r;
}

} // namespace

TEST(MonitorInfo, NewRecordDefaults)
{
    const st_MonitorInfoStru r;
    EXPECT_FLOAT_EQ(r.width, 1920.0f);
    EXPECT_FLOAT_EQ(r.height, 1080.0f);
    EXPECT_EQ(r.transform, ScreenTransformProjection);
    EXPECT_EQ(r.iBindPort, -1);
    EXPECT_EQ(r.omni, -1);
    EXPECT_EQ(r.splicing, 0);
    EXPECT_TRUE(r.originalrect.isNull());
    const st_MonitorNDIConfig ndi = r.ndiConfig();
    EXPECT_EQ(ndi, (st_MonitorNDIConfig{false, 1280, 720, 25}));
    EXPECT_EQ(st_MonitorNDIConfig(), ndi);
}

TEST(MonitorInfo, PacksTwentySixKeysInOrderWithoutLocked)
{
    ZDataPack pack;
    filledRecord().pack(pack);
    const QStringList expected{"guid",     "splicing",     "virtualID", "name",        "width",
                               "height",   "bNameHidden",  "bClosed",   "angle",       "transform",
                               "position", "posInSrceenMangeDlg",       "originalrect", "iBindPort",
                               "edid",     "address",      "deformation", "merge",     "spcialShaped",
                               "darkCompensate", "userName", "ndi_on", "ndi_w",        "ndi_h",
                               "ndi_fps",  "omni"};
    QStringList keys;
    pack.forEachValue([&](const QString &key, const QVariant &) { keys << key; });
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(pack.value("splicing").toString(), "4x1");
    EXPECT_EQ(pack.value("originalrect").toString(), "1920,0,3840,2160");
    EXPECT_EQ(pack.value("position").toString(), "-10,-20,1910,-20,-10,1060,1910,1060");
}

TEST(MonitorInfo, RoundTripKeepsEveryPersistedFieldAndLocked)
{
    const st_MonitorInfoStru written = filledRecord();
    ZDataPack pack;
    written.pack(pack);
    st_MonitorInfoStru read;
    read.locked = false;
    read.unpack(pack);
    EXPECT_EQ(read.guid, written.guid);
    EXPECT_EQ(read.virtualID, written.virtualID);
    EXPECT_FLOAT_EQ(read.width, 3840);
    EXPECT_FLOAT_EQ(read.height, 2160);
    EXPECT_FLOAT_EQ(read.angle, 90);
    EXPECT_TRUE(read.bNameHidden);
    EXPECT_FALSE(read.locked) << "the read leaves locked alone";
    EXPECT_TRUE(read.bClosed);
    EXPECT_EQ(read.transform, 3);
    EXPECT_EQ(read.iBindPort, 2);
    EXPECT_EQ(read.omni, 3);
    EXPECT_EQ(read.splicing, 7);
    EXPECT_TRUE(pointRectEquals(read.position, written.position));
    EXPECT_TRUE(pointRectEquals(read.posInSrceenMangeDlg, written.posInSrceenMangeDlg));
    EXPECT_EQ(read.originalrect, written.originalrect);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.edid, written.edid);
    EXPECT_EQ(read.address, written.address);
    EXPECT_EQ(read.userName, written.userName);
    EXPECT_EQ(read.deformation, written.deformation);
    EXPECT_EQ(read.merge, written.merge);
    EXPECT_EQ(read.spcialShaped, written.spcialShaped);
    EXPECT_EQ(read.darkCompensate, 40);
    EXPECT_EQ(read.ndiConfig(), written.ndiConfig());

    // A round trip through the binary form changes nothing either.
    st_MonitorInfoStru again;
    again.unpack(ZDataPack::fromByteArray(pack.toByteArray()));
    EXPECT_EQ(again.name, written.name);
    EXPECT_EQ(again.originalrect, written.originalrect);
}

TEST(MonitorInfo, MissingKeysReadTheirDefaults)
{
    st_MonitorInfoStru a, b;
    a.unpack(ZDataPack());
    b.unpack(ZDataPack());
    EXPECT_FALSE(a.guid.isEmpty());
    EXPECT_FALSE(a.virtualID.isEmpty());
    EXPECT_NE(a.guid, a.virtualID);
    EXPECT_NE(a.guid, b.guid);
    EXPECT_EQ(a.splicing, 0);
    EXPECT_EQ(a.transform, 0);
    EXPECT_EQ(a.iBindPort, -1) << "a monitor without a binding is unbound";
    EXPECT_EQ(a.omni, -1) << "and no Omni output";
    EXPECT_EQ(a.ndiConfig(), (st_MonitorNDIConfig{false, 1920, 1080, 25}));
    EXPECT_TRUE(a.originalrect.isNull());
    EXPECT_FLOAT_EQ(a.width, 0);
}

TEST(MonitorInfo, SizesReadAsFloats)
{
    ZDataPack pack;
    pack.setValue("width", 1919.5f);
    pack.setValue("height", "1080.25");
    st_MonitorInfoStru r;
    r.unpack(pack);
    EXPECT_FLOAT_EQ(r.width, 1919.5f);
    EXPECT_FLOAT_EQ(r.height, 1080.25f);
}

TEST(MonitorInfo, SplicingTexts)
{
    const struct
    {
        QVariant stored;
        int value;
    } cases[] = {{"1x1", 0}, {"1x2", 1}, {"1x3", 2}, {"1x4", 3}, {"2x1", 4},
                 {"2x2", 5}, {"3x1", 6}, {"4x1", 7}, {"5x5", 0}, {"", 0}};
    for (const auto &c : cases) {
        ZDataPack pack;
        pack.setValue("splicing", c.stored);
        st_MonitorInfoStru r;
        r.splicing = 3;
        r.unpack(pack);
        EXPECT_EQ(r.splicing, c.value) << c.stored.toString().toStdString();
    }
    for (int outside : {-1, 8}) {
        st_MonitorInfoStru r;
        r.splicing = outside;
        ZDataPack pack;
        r.pack(pack);
        EXPECT_EQ(pack.value("splicing").toString(), QString());
        st_MonitorInfoStru back;
        back.unpack(pack);
        EXPECT_EQ(back.splicing, 0);
    }
}

TEST(MonitorInfo, PointRectTextForms)
{
    st_MonitorInfoStru r;
    r.position = quad(2.5, 3.5, -2.5, -3.5, 0.49, 0.51, 10, 20);
    ZDataPack pack;
    r.pack(pack);
    EXPECT_EQ(pack.value("position").toString(), "2,4,-2,-4,0,1,10,20") << "halves go to even";

    const struct
    {
        const char *text;
        PointRect expected;
    } cases[] = {
        {"1,2,3,4", quad(0, 0, 0, 0, 0, 0, 0, 0)},
        {"1,2,3,4,5,6,7", quad(0, 0, 0, 0, 0, 0, 0, 0)},
        {"1,2,3,4,5,6,7,8,9", quad(1, 2, 3, 4, 5, 6, 7, 8)},
        {"1,x,3,4,5,6,7,8", quad(1, 0, 3, 4, 5, 6, 7, 8)},
        {"1.5,2,3,4,5,6,7,-8", quad(1.5, 2, 3, 4, 5, 6, 7, -8)},
    };
    for (const auto &c : cases) {
        ZDataPack in;
        in.setValue("position", c.text);
        st_MonitorInfoStru read;
        read.unpack(in);
        EXPECT_TRUE(pointRectEquals(read.position, c.expected)) << c.text;
    }
}

TEST(MonitorInfo, OriginalRectTextForms)
{
    const struct
    {
        const char *text;
        QRect expected;
    } cases[] = {
        {"10,20,1920,1080", QRect(10, 20, 1920, 1080)},
        {"10,20,1920,1080,7", QRect(10, 20, 1920, 1080)},
        {"-10.9,20.9,1920.5,1080", QRect(-10, 20, 1920, 1080)},
        {"10,20", QRect(0, 0, 0, 0)},
        {"", QRect(0, 0, 0, 0)},
        {"1e30,nan,1,-1e30", QRect(1 << 28, 0, 1, -(1 << 28))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rectFromString(c.text), c.expected) << c.text;
    EXPECT_EQ(rectToString(QRect(-5, 6, 7, 8)), "-5,6,7,8");
}
