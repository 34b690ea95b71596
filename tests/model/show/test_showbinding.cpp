#include <gtest/gtest.h>

#include <QBitArray>
#include <QStringList>

#include "model/show/st_programfileinfostru.h"
#include "model/show/st_programinfostru.h"
#include "model/show/st_programlayerinfostru.h"
#include "base/core/zbinder.h"
#include "base/core/zpackseeker.h"
#include "base/core/zstringlistpack.h"

namespace {

QStringList bindingKeys(const ZDataPack::ValueMap &map)
{
    QStringList keys;
    for (const auto &pair : map)
        keys << pair.first;
    return keys;
}

const QStringList FileBindingOrder = {
    "name", "guid", "cloneID", "offsettime", "starttime", "endtime", "playtime", "position", "type", "angle",
    "enableaudio", "locked", "loop", "startAlpha", "enableYCStretch", "resourceid", "playMode", "endMode",
    "nextPlayResourceId", "fAspect", "iVolume", "fAlpha", "timeInterval", "keepAspect", "transparent", "width",
    "height", "startPage", "enableSpecifyStartPage", "playCount", "continueProgress", "enableTimeCut",
    "lotteryDisplayMode", "follow", "bOutputPage", "iOutPutPixSize", "lostSigSrcState", "soundCard",
    "soundChannelArray", "bTimeCodeSnd", "llTimeCodeOffset", "runtime_llCurPos", "runtime_autoPlay", "fBright",
    "fSaturation", "fContrast", "clipUp", "clipDown", "clipLeft", "clipRight", "clipMode", "clipStretch", "vMirror",
    "hMirror", "bIndependentPlay"};

// A file record bound the way a file item binds it.
struct BoundFile
{
    st_ProgramFileInfoStru record;
    ZBinder binder;
    BoundFile()
    {
        binder.pack().setName("file");
        record.bind(binder);
    }
};

} // namespace

TEST(FieldBinding, ConversionsFollowTheVariantRules)
{
    struct Holder
    {
        int i = 7;
        float f = 7.0f;
        QString s = "x";
        qint64 l = 7;
        bool b = true;
        ZBinder binder;
        Holder()
        {
            binder.bindField("i", &i);
            binder.bindField("f", &f);
            binder.bindField("s", &s);
            binder.bindField("l", &l);
            binder.bindField("b", &b);
        }
    } h;
    ZDataPack pack = h.binder.pack();

    pack.setValue("i", "letters");
    EXPECT_EQ(h.i, 0);
    pack.setValue("i", "42");
    EXPECT_EQ(h.i, 42);
    pack.setValue("i", "12.5");
    EXPECT_EQ(h.i, 0) << "a text holding a fraction fails for integers";
    pack.setValue("i", 2.6);
    EXPECT_EQ(h.i, 3) << "a float rounds to the nearest integer";

    pack.setValue("f", 80);
    EXPECT_FLOAT_EQ(h.f, 80.0f);
    pack.setValue("f", "nope");
    EXPECT_FLOAT_EQ(h.f, 0.0f);

    pack.setValue("s", 15);
    EXPECT_EQ(h.s, "15");

    pack.setValue("l", "9000000000");
    EXPECT_EQ(h.l, 9000000000LL);
    pack.setValue("l", "x");
    EXPECT_EQ(h.l, 0);

    for (const char *falseText : {"", "0", "false", "FALSE"}) {
        h.b = true;
        pack.setValue("b", QString(falseText));
        EXPECT_FALSE(h.b) << falseText;
    }
    pack.setValue("b", "yes");
    EXPECT_TRUE(h.b);

    // The getters return variants of the field's own type.
    EXPECT_EQ(pack.value("i").userType(), int(QMetaType::Int));
    EXPECT_EQ(pack.value("f").userType(), int(QMetaType::Float));
    EXPECT_EQ(pack.value("l").userType(), int(QMetaType::LongLong));
    EXPECT_EQ(pack.value("b").userType(), int(QMetaType::Bool));
    EXPECT_FALSE(pack.contains("i")) << "writing a bound key stores nothing in the pack";
}

TEST(FieldBinding, FilePackTakesItsKeysInBindingOrder)
{
    BoundFile f;
    f.record.guid = "{g}";
    f.record.runtime_llCurPos = 1234;
    ZDataPack pack = f.binder.pack();
    pack.updateBoundValues();

    QStringList attributes = FileBindingOrder;
    attributes.removeAll("runtime_llCurPos");
    attributes.removeAll("runtime_autoPlay");
    EXPECT_EQ(attributes.size(), 53);
    EXPECT_EQ(bindingKeys(pack.attributes()), attributes);
    EXPECT_EQ(bindingKeys(pack.runtimeValues()), QStringList({"runtime_llCurPos", "runtime_autoPlay"}));
    EXPECT_EQ(pack.runtimeValue("runtime_llCurPos").toLongLong(), 1234);
    EXPECT_FALSE(pack.attributes().contains("runtime_iCurrentPage"));
}

TEST(FieldBinding, FileCompositeKeys)
{
    BoundFile f;
    ZDataPack pack = f.binder.pack();

    pack.setValue("iVolume", 80);
    EXPECT_FLOAT_EQ(f.record.iVolume, 80.0f);
    EXPECT_EQ(pack.value("iVolume").userType(), int(QMetaType::Float));

    pack.setValue("width", "abc");
    EXPECT_EQ(f.record.width, 0);
    pack.setValue("width", "640");
    EXPECT_EQ(f.record.width, 640);

    pack.setValue("position", "0.4,1.6,100,0,0,50,100,50");
    EXPECT_EQ(pack.value("position").toString(), "0,2,100,0,0,50,100,50");
    pack.setValue("position", "1,2,3");
    EXPECT_EQ(pack.value("position").toString(), "0,0,0,0,0,0,0,0");

    QBitArray bits(6);
    bits.setBit(1);
    bits.setBit(4);
    f.record.soundChannelArray = bits;
    const QVariant channels = pack.value("soundChannelArray");
    EXPECT_EQ(channels.userType(), int(QMetaType::QByteArray));
    f.record.soundChannelArray.clear();
    pack.setValue("soundChannelArray", channels);
    EXPECT_EQ(f.record.soundChannelArray, bits);
    pack.setValue("soundChannelArray", "%%% not base64");
    EXPECT_TRUE(f.record.soundChannelArray.isEmpty());

    pack.setValue("soundCard", "2");
    EXPECT_EQ(f.record.soundCard, 2);
    pack.setValue("lostSigSrcState", "x");
    EXPECT_EQ(f.record.lostSigSrcState, 0);
}

TEST(FieldBinding, AttachingAPackChangesOnlyTheKeysItHolds)
{
    st_ProgramInfoStru record;
    record.duration = 5000;
    record.volume = 60;
    record.runtime_progress = 77;
    ZBinder binder;
    binder.pack().setName("Program");
    record.bind(binder);

    ZDataPack incoming;
    incoming.setValue("name", "新节目");
    incoming.setValue("runtime_progress", 999); // an ordinary attribute, not a run-time value
    incoming.setValue("tl_spacing", 200.0f);
    binder.attachPack(incoming);

    EXPECT_EQ(record.name, "新节目");
    EXPECT_EQ(record.duration, 5000);
    EXPECT_EQ(record.volume, 60);
    EXPECT_EQ(record.runtime_progress, 77) << "run-time keys are taken from the run-time list only";
    EXPECT_TRUE(binder.pack().isSameNode(incoming));
    EXPECT_EQ(incoming.value("tl_spacing").toFloat(), 200.0f) << "unbound keys stay in the pack";

    record.volume = 33;
    EXPECT_EQ(incoming.value("volume").toInt(), 33) << "the adopted pack reads the live record";

    ZDataPack runtime;
    runtime.setRuntimeValue("runtime_progress", 4321);
    binder.attachPack(runtime);
    EXPECT_EQ(record.runtime_progress, 4321);
}

TEST(FieldBinding, BindingOrdersOfProgramAndLayer)
{
    st_ProgramInfoStru program;
    ZBinder programBinder;
    program.bind(programBinder);
    programBinder.pack().updateBoundValues();
    EXPECT_EQ(bindingKeys(programBinder.pack().attributes()),
              QStringList({"name", "guid", "from", "duration", "loop", "enable", "alpha", "brightness", "contrast",
                           "saturation", "eclosion", "volume", "insertOffset", "bIsZeta"}));
    EXPECT_EQ(bindingKeys(programBinder.pack().runtimeValues()),
              QStringList({"runtime_bAutoPlay", "runtime_progress"}));

    st_ProgramLayerInfoStru layer;
    ZBinder layerBinder;
    layer.bind(layerBinder);
    layerBinder.pack().updateBoundValues();
    EXPECT_EQ(bindingKeys(layerBinder.pack().attributes()),
              QStringList({"name", "guid", "enable", "mute", "lock", "select", "visible", "height"}));
}

TEST(FieldBinding, BoundPackStopsReadingARecordThatIsGone)
{
    ZDataPack kept;
    {
        BoundFile f;
        f.record.name = "gone";
        kept = f.binder.pack();
        kept.setValue("name", "stored?");
        EXPECT_EQ(kept.value("name").toString(), "stored?");
    }
    // The binder went with its record: the pack falls back to what it stores.
    EXPECT_FALSE(kept.value("name").isValid());
    kept.setValue("name", "now stored");
    EXPECT_EQ(kept.value("name").toString(), "now stored");
}

TEST(PackQueries, FindOneAndStringLists)
{
    ZDataPack root;
    ZDataPack other;
    other.setName("other");
    root.appendChild(other);
    const ZDataPack none = PackSeeker(root).children().whereName("Effects").findOne();
    EXPECT_EQ(none.name(), "unkown");
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isSameNode(other));

    ZDataPack effects;
    effects.setName("Effects");
    root.appendChild(effects);
    EXPECT_TRUE(PackSeeker(root).children().whereName("Effects").findOne().isSameNode(effects));

    writeStringListToPack({}, root);
    EXPECT_EQ(root.value("_key0").toInt(), 2);
    EXPECT_EQ(root.childCount(), 3);
    EXPECT_EQ(root.child(2).childCount(), 0);

    ZDataPack args;
    writeStringListToPack({"a", "b"}, args);
    EXPECT_EQ(args.value("_key0").toInt(), 0);
    ASSERT_EQ(args.child(0).childCount(), 2);
    EXPECT_EQ(args.child(0).child(1).value("_key0").toString(), "b");
    EXPECT_EQ(readStringListFromPack(ZDataPack::fromByteArray(args.toByteArray())), QStringList({"a", "b"}));
}
