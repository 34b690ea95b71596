// Effects switched and tuned from a console (2/4, 2/5) on the file of the current stage's program:
// Lyra adds, removes and sets values, Vega switches by mask and steps parameters.
#include "showfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zcontroldev.h"
#include "base/core/zfileinimanager.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/project/document/zprojectmanager.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zstagemanager.h"
#include "drivers/devices/zvideoprotocol.h"

using namespace showtest;

namespace {

// A link that takes every write and keeps the last, for a protocol that needs a device type.
class QuietDev : public ZControlDev
{
public:
    QuietDev() : ZControlDev(0, 2) {}
    bool open() override { return true; }
    bool close() override { return true; }
    bool write(const char *data, qint64 length, const QByteArray &) override
    {
        last = QByteArray(data, int(length));
        return true;
    }
    void setHeartbeat(bool) override {}
    QByteArray last;
};

QByteArray frame(int group, int code, const QByteArray &args)
{
    QByteArray f;
    f.append(char(0x14)).append(char(group)).append(char(code));
    f.append(char(5 + args.size() + 3)).append(char(0)).append(args);
    f.append(char(ZVideoProtocol::byteSum(f.constData(), 0, f.size())));
    f.append("\r\n");
    return f;
}

// The 1-based entry of the effect type in the console's effect list; 0 when absent.
int entryOf(int type)
{
    for (int i = 0; i < g_EffectStringList.size(); ++i) {
        if (std::get<0>(g_EffectStringList.at(i)) == type)
            return i + 1;
    }
    return 0;
}

} // namespace

class ConsoleEffects : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
        ASSERT_NE(file, nullptr);
        ASSERT_NE(file->renderRect(), nullptr);
        ZStageManager::instance()->setCurrentStage(output);
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
        protocol = new ZVideoProtocol(&dev);
        dev.setProtocol(protocol);
    }
    void TearDown() override
    {
        dev.setProtocol(nullptr);
        ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
        ZStageManager::instance()->setCurrentStage(nullptr);
        ShowTest::TearDown();
    }
    void dispatch(int code, const QByteArray &args) { protocol->dispatchFrame(frame(2, code, args), QByteArray()); }
    ZRenderEffectObj *effect(int type) const { return file->renderRect()->renderEffectObj(type); }
    float param(int type, const QString &name) const
    {
        for (const RenderEffectParam &p : effect(type)->getParams()) {
            if (p.name == name)
                return p.value.toFloat();
        }
        return -1;
    }
    void setParam(int type, const QString &name, float value)
    {
        RenderEffectParams params = effect(type)->getParams();
        for (RenderEffectParam &p : params) {
            if (p.name == name)
                p.value = value;
        }
        file->modifyEffectParams(type, params);
    }

    QuietDev dev;
    ZVideoProtocol *protocol = nullptr;
    ZProgramItem *program = nullptr;
    ZProgramFileItemBase *file = nullptr;
};

TEST_F(ConsoleEffects, LyraAddsSetsAndRemovesAnEffect)
{
    dev.setDeviceType(5, false);
    const int entry = entryOf(19);
    ASSERT_GT(entry, 0);
    dispatch(4, QByteArray::fromHex("0001000000").replace(0, 1, QByteArray(1, char(entry))));
    ASSERT_NE(effect(19), nullptr) << "2/4 with A6 1 adds the entry's effect";

    // 2/5: count, then entry and a big-endian value; b = v / 4050 (0..1), period = b * 100
    struct Case
    {
        int value;
        float period;
    };
    for (const Case &c : {Case{2025, 50.f}, Case{4050, 100.f}, Case{0, 0.f}, Case{65535, 100.f}}) {
        QByteArray args(1, char(1));
        args.append(char(entry)).append(char(c.value >> 8)).append(char(c.value & 0xFF));
        dispatch(5, args);
        EXPECT_FLOAT_EQ(param(19, QStringLiteral("period")), c.period) << "value " << c.value;
    }
    // A value cut off by the frame's end changes nothing
    QByteArray cut(1, char(2));
    cut.append(char(0)).append(char(entry)).append(char(0x0F));
    dispatch(5, cut);
    EXPECT_FLOAT_EQ(param(19, QStringLiteral("period")), 100.f);

    dispatch(4, QByteArray(1, char(entry)) + QByteArray::fromHex("00000000"));
    EXPECT_EQ(effect(19), nullptr) << "2/4 with A6 0 removes it";
    // Entries outside the list and other actions do nothing
    dispatch(4, QByteArray::fromHex("0001000000"));
    dispatch(4, QByteArray(1, char(g_EffectStringList.size() + 1)) + QByteArray::fromHex("01000000"));
    dispatch(4, QByteArray(1, char(entry)) + QByteArray::fromHex("02000000"));
    EXPECT_EQ(effect(19), nullptr);
}

TEST_F(ConsoleEffects, VegaSwitchesByMaskAndStepsInsideTheRange)
{
    dev.setDeviceType(4, false);
    file->addEffectToFile(19, {{QStringLiteral("period"), 10.f}, {QStringLiteral("duration"), 5.f}});
    file->addEffectToFile(20, {{QStringLiteral("period"), 500.f}, {QStringLiteral("x"), 0.5f}});
    ASSERT_TRUE(effect(19) && effect(20));

    // Mask bit i for the i-th of 19, 20, 21, 28, 10, 2
    dispatch(4, QByteArray::fromHex("0002000000"));
    EXPECT_FALSE(effect(19)->getEffectEnabled());
    EXPECT_TRUE(effect(20)->getEffectEnabled());
    dispatch(4, QByteArray::fromHex("0001000000"));
    EXPECT_TRUE(effect(19)->getEffectEnabled());
    EXPECT_FALSE(effect(20)->getEffectEnabled());
    dispatch(4, QByteArray::fromHex("0003000000"));
    ASSERT_TRUE(effect(20)->getEffectEnabled());

    // 2/5: position (1-based in the six), parameter number, direction (0 down)
    struct Step
    {
        const char *args;
        int type;
        const char *name;
        float expected;
    };
    for (const Step &s : {Step{"0101010000", 19, "period", 11.f}, Step{"0102000000", 19, "duration", 4.f},
                          // type 20's period: console value (5500 - p) / 100, at most 50
                          Step{"0201010000", 20, "period", 500.f}, Step{"0201000000", 20, "period", 600.f},
                          Step{"0202010000", 20, "x", 51.f / 100.f},
                          // a number past the names and a position past the six change nothing
                          Step{"0103010000", 19, "period", 11.f}, Step{"0701010000", 19, "period", 11.f}}) {
        dispatch(5, QByteArray::fromHex(s.args));
        EXPECT_NEAR(param(s.type, QString::fromLatin1(s.name)), s.expected, 1e-4) << s.args;
    }

    // A disabled effect is not stepped
    dispatch(4, QByteArray::fromHex("0002000000"));
    dispatch(5, QByteArray::fromHex("0101010000"));
    EXPECT_FLOAT_EQ(param(19, QStringLiteral("period")), 11.f);

    // Without a project nothing is switched
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    dispatch(4, QByteArray::fromHex("0003000000"));
    EXPECT_FALSE(effect(19)->getEffectEnabled());
}

TEST_F(ConsoleEffects, LyraStatusGivesFadeAndSeekStepInBase255AndTheAddedEffect)
{
    dev.setDeviceType(5, false);
    ASSERT_FALSE(ZFileIniManager::getValue(QStringLiteral("seekStep")).isValid()) << "no seek step stored yet";
    ZConfiger::instance()->setConfigValue(QStringLiteral("SwitchEffLen"), 30000);
    const int entry = entryOf(19);
    ASSERT_GT(entry, 0);
    dispatch(4, QByteArray(1, char(entry)) + QByteArray::fromHex("01000000"));
    ASSERT_NE(effect(19), nullptr);
    dev.last.clear();
    dispatch(255, QByteArray(5, '\0'));
    const QByteArray status = dev.last;
    ASSERT_GE(status.size(), 32);
    EXPECT_EQ(status.mid(1, 2).toHex(), QByteArray("02ff"));
    EXPECT_EQ(status.mid(20, 2).toHex(), QByteArray("012d")) << "300 = 1 x 255 + 45";
    EXPECT_EQ(status.mid(24, 2).toHex(), QByteArray("00c8")) << "the seek step defaults to 200";
    EXPECT_EQ(quint8(status.at(3)) + 256 * quint8(status.at(4)), status.size());
    EXPECT_EQ(quint8(status.at(status.size() - 3)), ZVideoProtocol::byteSum(status.constData(), 0, status.size() - 3));
    // The effect section closes the reply: the entry count, then one bit per entry
    const int entries = g_EffectStringList.size();
    const int bits = (entries + 7) / 8;
    const int at = status.size() - 3 - bits;
    EXPECT_EQ(quint8(status.at(at - 1)), entries);
    EXPECT_TRUE(quint8(status.at(at + (entry - 1) / 8)) & (1u << ((entry - 1) % 8))) << "the added effect is marked";
}
