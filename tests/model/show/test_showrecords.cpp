#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QStringList>

#include "model/show/st_filereplacemapstru.h"
#include "model/show/st_programfileinfostru.h"
#include "model/show/st_programinfostru.h"
#include "model/show/st_programlayerinfostru.h"
#include "base/core/zdatapack.h"

namespace {

QStringList recordKeys(const ZDataPack &pack)
{
    QStringList keys;
    for (const auto &pair : pack.attributes())
        keys << pair.first;
    return keys;
}

st_ProgramFileInfoStru sampleFileRecord()
{
    st_ProgramFileInfoStru r;
    r.type = 1;
    r.width = 1280;
    r.height = 720;
    r.angle = 12.5f;
    r.fAspect = 1.5f;
    r.iVolume = 63.6f;
    r.fAlpha = 0.5f;
    r.fBright = 0.1f;
    r.clipLeft = 3.0f;
    r.clipMode = 2;
    r.clipStretch = false;
    r.hMirror = true;
    r.name = "片头";
    r.guid = "{file}";
    r.resourceid = "{media}";
    r.position = PointRect{{{10, 20}, {110, 20}, {10, 80}, {110, 80}}};
    r.cloneID = "{group}";
    r.starttime = 100;
    r.endtime = 900;
    r.offsettime = 5000;
    r.playtime = 800;
    r.runtime_autoPlay = true;
    r.runtime_llCurPos = 321;
    r.enableaudio = true;
    r.loop = true;
    r.locked = true;
    r.startAlpha = false;
    r.keepAspect = true;
    r.transparent = false;
    r.bIndependentPlay = true;
    r.lostSigSrcState = 2;
    r.timeInterval = 3000;
    r.startPage = 4;
    r.enableSpecifyStartPage = true;
    r.runtime_iCurrentPage = 6;
    r.playCount = 3;
    r.continueProgress = true;
    r.lotteryDisplayMode = 1;
    r.follow = true;
    r.bOutputPage = true;
    r.iOutPutPixSize = 80;
    r.endMode = 3;
    r.playMode = 2;
    r.nextPlayResourceId = "{next}";
    r.enableTimeCut = true;
    r.enableYCStretch = false;
    r.soundCard = 1;
    r.soundChannelArray = QBitArray(4, true);
    r.bTimeCodeSnd = true;
    r.llTimeCodeOffset = 40;
    ZDataPack effect;
    effect.setName("effect");
    effect.setValue("type", 5);
    r.Effects.appendChild(effect);
    return r;
}

} // namespace

TEST(FileRecord, PackWritesTheFixedKeysAndEffects)
{
    const st_ProgramFileInfoStru r = sampleFileRecord();
    ZDataPack pack;
    r.pack(pack);
    const QStringList expected = {
        "name", "guid", "cloneID", "offsettime", "starttime", "endtime", "playtime", "position", "type", "angle",
        "enableaudio", "locked", "loop", "startAlpha", "enableYCStretch", "resourceid", "playMode", "endMode",
        "nextPlayResourceId", "fAspect", "fBright", "fSaturation", "fContrast", "clipUp", "clipDown", "clipLeft",
        "clipRight", "clipMode", "clipStretch", "vMirror", "hMirror", "iVolume", "fAlpha", "timeInterval",
        "keepAspect", "transparent", "width", "height", "startPage", "enableSpecifyStartPage",
        "runtime_iCurrentPage", "playCount", "continueProgress", "enableTimeCut", "lotteryDisplayMode", "follow",
        "bOutputPage", "iOutPutPixSize", "lostSigSrcState", "runtime_llCurPos", "runtime_autoPlay", "soundCard",
        "soundChannelArray", "bTimeCodeSnd", "llTimeCodeOffset", "bIndependentPlay"};
    EXPECT_EQ(expected.size(), 56);
    EXPECT_EQ(recordKeys(pack), expected);
    ASSERT_EQ(pack.childCount(), 1);
    EXPECT_EQ(pack.child(0).name(), "Effects");
    EXPECT_FALSE(pack.child(0).isSameNode(r.Effects)) << "the pack gets a copy";
    EXPECT_EQ(pack.child(0).childCount(), 1);
    EXPECT_EQ(pack.value("position").toString(), "10,20,110,20,10,80,110,80");
}

TEST(FileRecord, ReadingBackReproducesEveryField)
{
    const st_ProgramFileInfoStru r = sampleFileRecord();
    ZDataPack pack;
    r.pack(pack);
    // Through the project file's text form as well as directly.
    QTemporaryDir dir;
    const QString path = dir.filePath("filerecord.xml");
    ASSERT_TRUE(pack.saveXmlFile(path));
    bool ok = false;
    const ZDataPack fromXml = ZDataPack::loadXmlFile(path, &ok);
    ASSERT_TRUE(ok);

    for (const ZDataPack &source : {pack, fromXml}) {
        st_ProgramFileInfoStru back;
        back.unpack(source);
        EXPECT_FLOAT_EQ(back.iVolume, 64.0f) << "the volume is read as a whole number";
        EXPECT_EQ(back.name, r.name);
        EXPECT_EQ(back.guid, r.guid);
        EXPECT_EQ(back.cloneID, r.cloneID);
        EXPECT_EQ(back.type, r.type);
        EXPECT_EQ(back.width, r.width);
        EXPECT_FLOAT_EQ(back.angle, r.angle);
        EXPECT_FLOAT_EQ(back.fAspect, r.fAspect);
        EXPECT_FLOAT_EQ(back.fAlpha, r.fAlpha);
        EXPECT_FLOAT_EQ(back.fBright, r.fBright);
        EXPECT_FLOAT_EQ(back.clipLeft, r.clipLeft);
        EXPECT_EQ(back.clipMode, r.clipMode);
        EXPECT_EQ(back.clipStretch, r.clipStretch);
        EXPECT_EQ(back.hMirror, r.hMirror);
        EXPECT_EQ(back.resourceid, r.resourceid);
        EXPECT_EQ(back.position.pt[3].x, 110);
        EXPECT_EQ(back.starttime, r.starttime);
        EXPECT_EQ(back.endtime, r.endtime);
        EXPECT_EQ(back.offsettime, r.offsettime);
        EXPECT_EQ(back.playtime, r.playtime);
        EXPECT_EQ(back.runtime_autoPlay, r.runtime_autoPlay);
        EXPECT_EQ(back.runtime_llCurPos, r.runtime_llCurPos);
        EXPECT_EQ(back.enableaudio, r.enableaudio);
        EXPECT_EQ(back.loop, r.loop);
        EXPECT_EQ(back.locked, r.locked);
        EXPECT_EQ(back.startAlpha, r.startAlpha);
        EXPECT_EQ(back.keepAspect, r.keepAspect);
        EXPECT_EQ(back.transparent, r.transparent);
        EXPECT_EQ(back.bIndependentPlay, r.bIndependentPlay);
        EXPECT_EQ(back.lostSigSrcState, r.lostSigSrcState);
        EXPECT_EQ(back.timeInterval, r.timeInterval);
        EXPECT_EQ(back.startPage, r.startPage);
        EXPECT_EQ(back.enableSpecifyStartPage, r.enableSpecifyStartPage);
        EXPECT_EQ(back.runtime_iCurrentPage, r.runtime_iCurrentPage);
        EXPECT_EQ(back.playCount, r.playCount);
        EXPECT_EQ(back.continueProgress, r.continueProgress);
        EXPECT_EQ(back.lotteryDisplayMode, r.lotteryDisplayMode);
        EXPECT_EQ(back.follow, r.follow);
        EXPECT_EQ(back.bOutputPage, r.bOutputPage);
        EXPECT_EQ(back.iOutPutPixSize, r.iOutPutPixSize);
        EXPECT_EQ(back.endMode, r.endMode);
        EXPECT_EQ(back.playMode, r.playMode);
        EXPECT_EQ(back.nextPlayResourceId, r.nextPlayResourceId);
        EXPECT_EQ(back.enableTimeCut, r.enableTimeCut);
        EXPECT_EQ(back.enableYCStretch, r.enableYCStretch);
        EXPECT_EQ(back.soundCard, r.soundCard);
        EXPECT_EQ(back.soundChannelArray, r.soundChannelArray);
        EXPECT_EQ(back.bTimeCodeSnd, r.bTimeCodeSnd);
        EXPECT_EQ(back.llTimeCodeOffset, r.llTimeCodeOffset);
        EXPECT_FALSE(back.Effects.isSameNode(source.child(0))) << "the record holds a copy of the Effects node";
        EXPECT_TRUE(back.Effects == source.child(0));
        EXPECT_EQ(back.Effects.name(), "Effects");
    }
}

TEST(FileRecord, CopiesNeverShareTheirEffects)
{
    st_ProgramFileInfoStru first;
    ZDataPack effect;
    effect.setName("effect");
    effect.setValue("type", 2);
    first.Effects.appendChild(effect);

    st_ProgramFileInfoStru copy = first;
    st_ProgramFileInfoStru assigned;
    assigned = first;
    ZDataPack more;
    more.setName("effect");
    first.Effects.appendChild(more);
    first.Effects.child(0).setValue("type", 7);
    for (const st_ProgramFileInfoStru *record : {&copy, &assigned}) {
        EXPECT_EQ(record->Effects.childCount(), 1);
        EXPECT_EQ(record->Effects.child(0).value("type").toInt(), 2);
        EXPECT_EQ(record->Effects.name(), "Effects");
    }

    // Reading a record from a pack leaves the pack's effects to the pack.
    ZDataPack pack;
    first.pack(pack);
    st_ProgramFileInfoStru read;
    read.unpack(pack);
    read.Effects.clearChildren();
    EXPECT_EQ(pack.childByName("Effects").childCount(), 2);
}

TEST(FileRecord, MissingKeysKeepTheNewRecordsValues)
{
    st_ProgramFileInfoStru back;
    back.iVolume = 3;
    back.cloneID = "{stale}";
    back.unpack(ZDataPack());
    const st_ProgramFileInfoStru fresh;
    EXPECT_TRUE(back.guid.startsWith('{') && back.guid.size() == 38) << "a new GUID";
    EXPECT_FLOAT_EQ(back.iVolume, 100.0f) << "a pack without a volume does not mute the item";
    EXPECT_EQ(back.cloneID, "{nullptr_guid}") << "nor does it make the item a clone";
    EXPECT_FLOAT_EQ(back.fAlpha, 1.0f);
    EXPECT_EQ(back.runtime_iCurrentPage, 1);
    EXPECT_EQ(back.iOutPutPixSize, 100);
    EXPECT_EQ(back.clipStretch, fresh.clipStretch);
    EXPECT_EQ(back.startAlpha, fresh.startAlpha);
    EXPECT_EQ(back.transparent, fresh.transparent);
    EXPECT_EQ(back.enableYCStretch, fresh.enableYCStretch);
    EXPECT_EQ(back.timeInterval, 10000);
    EXPECT_EQ(back.startPage, 1);
    EXPECT_EQ(back.playCount, 1);
    EXPECT_EQ(back.Effects.name(), "Effects");
    EXPECT_TRUE(back.Effects.isEmpty());
}

TEST(FileRecord, VolumeConversions)
{
    struct Case
    {
        QVariant stored;
        float expected;
    } cases[] = {{QString("75"), 75.0f}, {QString("12.5"), 13.0f}, {QString("loud"), 0.0f}, {62.7, 63.0f}, {40, 40.0f}};
    for (const Case &c : cases) {
        ZDataPack pack;
        pack.setValue("iVolume", c.stored);
        st_ProgramFileInfoStru r;
        r.unpack(pack);
        EXPECT_FLOAT_EQ(r.iVolume, c.expected) << c.stored.toString().toStdString();
    }
}

TEST(FileRecord, RuntimeKeysAreReadFromAttributesOnly)
{
    ZDataPack pack;
    pack.setRuntimeValue("runtime_autoPlay", true);
    pack.setRuntimeValue("runtime_llCurPos", 99);
    st_ProgramFileInfoStru r;
    r.unpack(pack);
    EXPECT_FALSE(r.runtime_autoPlay);
    EXPECT_EQ(r.runtime_llCurPos, 0);
}

TEST(LayerRecord, PackAndDefaults)
{
    st_ProgramLayerInfoStru layer;
    EXPECT_EQ(layer.name, "图层1");
    EXPECT_FALSE(layer.lock);
    layer.guid = "{layer}";
    layer.mute = true;
    layer.height = 48;
    ZDataPack pack;
    layer.pack(pack);
    EXPECT_EQ(recordKeys(pack), QStringList({"guid", "enable", "mute", "lock", "select", "visible", "name", "height"}));

    st_ProgramLayerInfoStru back;
    back.unpack(pack);
    EXPECT_EQ(back, layer);

    st_ProgramLayerInfoStru empty;
    empty.unpack(ZDataPack());
    EXPECT_FALSE(empty.lock) << "a pack without lock reads as unlocked, like a new layer";
    EXPECT_EQ(empty.name, "layer");
    EXPECT_TRUE(empty.enable);
    EXPECT_TRUE(empty.visible);
    EXPECT_EQ(empty.height, 32);
}

TEST(ProgramRecord, PackOrderAndDefaults)
{
    st_ProgramInfoStru program;
    EXPECT_EQ(program.duration, 1);
    EXPECT_EQ(program.volume, 100);
    EXPECT_FLOAT_EQ(program.alpha, 1.0f);
    EXPECT_FLOAT_EQ(program.eclosion, -1.0f);
    EXPECT_EQ(program.name, "节目1");
    ZDataPack pack;
    program.pack(pack);
    EXPECT_EQ(recordKeys(pack),
              QStringList({"name", "guid", "from", "duration", "loop", "enable", "alpha", "brightness", "contrast",
                           "saturation", "eclosion", "volume", "insertOffset", "bIsZeta", "runtime_bAutoPlay",
                           "runtime_progress"}));
}

TEST(ReplaceEntry, PackAndUnpack)
{
    st_FileReplaceMapStru entry;
    entry.fileID = "{a}";
    entry.newID = "{b}";
    entry.layerID = "{l}";
    entry.prRectStr = PointRect{{{0.5, 1}, {100.25, 1}, {0.5, 50}, {100.25, 50}}};
    ZDataPack pack;
    entry.pack(pack);
    EXPECT_EQ(pack.value("prRectStr").toString(), "0.5,1,100.25,1,0.5,50,100.25,50");
    st_FileReplaceMapStru back;
    back.unpack(pack);
    EXPECT_EQ(back.fileID, "{a}");
    EXPECT_EQ(back.newID, "{b}");
    EXPECT_EQ(back.layerID, "{l}");
    EXPECT_DOUBLE_EQ(back.prRectStr.pt[1].x, 100.25);

    st_FileReplaceMapStru empty;
    empty.unpack(ZDataPack());
    EXPECT_TRUE(empty.fileID.isEmpty());
    EXPECT_EQ(empty.prRectStr.pt[3].y, 0);
}
