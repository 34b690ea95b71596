#include "base/core/zlotterydata.h"
#include "commandpackrows.h"
#include "commandpackvalues.h"
#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"
#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "kinds/items/clock/zclockmediaitem.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "kinds/items/table/ztablemediaitem.h"
#include "kinds/items/weather/zweathermediaitem.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediatypes.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zcontrolitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramlotteryitem.h"
#include "model/show/zprogramsinglefileitem.h"
#include "model/stage/zstageitem.h"

namespace goldenpacks {

QString guid(int n)
{
    return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 16, QLatin1Char('0')).toUpper();
}

bool isFixedGuid(const QString &text)
{
    return text.startsWith(QLatin1String("{00000000-0000-4000-8000-"));
}

namespace {

std::shared_ptr<st_MediaInfoStru> officeInfo(int n, int type, const QString &name)
{
    auto info = std::make_shared<st_MediaInfoStru>();
    fillMediaInfo(*info, n, name);
    info->type = type;
    return info;
}

} // namespace

template <class T>
T *Objects::keep(T *object)
{
    m_owned.emplace_back(object);
    return object;
}

Objects::Objects()
{
    program = keep(new ZProgramItem(guid(0x11), QStringLiteral("节目一")));
    secondProgram = keep(new ZProgramItem(guid(0x12), QStringLiteral("节目二")));
    layer = keep(new ZProgramLayerItem(guid(0x21), QStringLiteral("图层甲"), nullptr));
    layer->setGuid(guid(0x21));
    secondLayer = keep(new ZProgramLayerItem(guid(0x22), QStringLiteral("图层乙"), nullptr));
    secondLayer->setGuid(guid(0x22));

    // A jump instruction with every field of its pack set
    ZDataPack instruction;
    instruction.setName(QStringLiteral("ctrl"));
    instruction.setValue(QStringLiteral("guid"), guid(0x31));
    instruction.setValue(QStringLiteral("type"), 3);
    instruction.setValue(QStringLiteral("offsettime"), 4500);
    instruction.setValue(QStringLiteral("name"), QStringLiteral("跳转点"));
    instruction.setValue(QStringLiteral("play"), true);
    instruction.setValue(QStringLiteral("isSeekTime"), true);
    instruction.setValue(QStringLiteral("seekTime"), 12345);
    instruction.setValue(QStringLiteral("seekLabel"), QStringLiteral("标签二"));
    control = keep(new ZControlItem(instruction));

    st_MediaInfoStru videoRecord;
    fillMediaInfo(videoRecord, 0x51, QStringLiteral("视频素材"));
    videoRecord.type = MT_Video;
    video = keep(new ZFileMediaItem(videoRecord));
    file = keep(new ZProgramSingleFileItem(guid(0x41), video));
    secondFile = keep(new ZProgramSingleFileItem(guid(0x42), video));
    lotteryFile = keep(new ZProgramLotteryItem(guid(0x43), video));
    // The play list's members: a sender writes each entry's path from the member it holds
    for (int i = 0; i < 3; ++i) {
        st_MediaInfoStru memberRecord;
        fillMediaInfo(memberRecord, 0x830 + i, QStringLiteral("列表项%1").arg(i));
        memberRecord.linkedGuid = QString();
        memberRecord.type = MT_Video;
        memberRecord.path = QStringLiteral("/媒体/列表项%1.mp4").arg(i);
        keep(new ZFileMediaItem(memberRecord));
    }

    // A library top group holding two groups; the pre-plans are the second group's items, so a
    // pre-plan's place (its group's and its own index, its name) is no default
    ZMediaGroup *top = keep(new ZMediaGroup(guid(0x60), QStringLiteral("预案库"), 2));
    ZMediaGroup *firstGroup = keep(new ZMediaGroup(guid(0x63), QStringLiteral("第一组"), 2));
    group = keep(new ZMediaGroup(guid(0x61), QStringLiteral("素材组"), 2));
    top->addChild(firstGroup, -1, false);
    top->addChild(group, -1, false);
    secondPreplan = keep(new ZPrePlanMediaItem(guid(0x72), ZDataPack(), QStringLiteral("预案2"), nullptr, 2));
    preplan = keep(new ZPrePlanMediaItem(guid(0x71), programsPack(), QStringLiteral("预案1"), nullptr, 1));
    group->addChild(secondPreplan, -1, false);
    // Every field of the second pre-plan's record that travels in its pack holds a value of its own
    secondPreplan->setPath(QStringLiteral("/预案库/素材组/预案2"));
    secondPreplan->setShortcut(QStringLiteral("Ctrl+Shift+F7"));
    secondPreplan->setInvokeType(1);
    secondPreplan->setDataType(3);
    secondPreplan->setUsed(true);
    secondPreplan->setUsing(true);
    secondPreplan->setTimeCodeSend(true, 1500);
    secondPreplan->setTimeCodeLoop(true, 90000);
    group->addChild(preplan, -1, false);
    stage = keep(new ZStageItem(guid(0x81), QStringLiteral("输出舞台")));

    countDown = keep(new ZCountDownMediaItem(MT_CountDown, guid(0xA1), QStringLiteral("倒计时")));
    clock = keep(new ZClockMediaItem(MT_Clock, guid(0xA2), QStringLiteral("时钟")));
    simClock = keep(new ZSimulateClockMediaItem(MT_AnalogueClock, guid(0xA3), QStringLiteral("模拟时钟")));
    soFrames = keep(ZSOFramesMediaItem::create(guid(0xA4), QStringLiteral("/序列/帧"), 30, nullptr));
    subtitle = keep(new ZSubtitleMediaItem(MT_Subtitle, guid(0xA5), QStringLiteral("字幕")));
    table = keep(new ZTableMediaItem(MT_Table, guid(0xA6), QStringLiteral("表格")));
    weather = keep(new ZWeatherMediaItem(MT_Weather, guid(0xA7), QStringLiteral("天气")));
    boxBody = keep(new ZBoxBodyMediaItem(MT_LedCabinet, guid(0xA8), QStringLiteral("箱体")));
    lottery = keep(new ZLotteryMediaItem(guid(0xA9), LotteryData()));
    colorfulWord = keep(new ZColofulWordMediaItem(MT_ArtText, guid(0xAA), QStringLiteral("艺术字")));
    browser = keep(new ZBrowserMediaItem(guid(0xAB), BrowserParams()));
    excel = keep(new ZExcelMediaItem(officeInfo(0xAC, MT_Excel, QStringLiteral("表格文档"))));
    powerPoint = keep(new ZPowerPointMediaItem(officeInfo(0xAD, MT_PPT, QStringLiteral("演示文稿"))));
    word = keep(new ZWordImageMediaItem(officeInfo(0xAE, MT_Word, QStringLiteral("文字文档"))));
}

Objects::~Objects()
{
    while (!m_owned.empty())
        m_owned.pop_back();
}

} // namespace goldenpacks
