#include "commandpackvalues.h"

#include "base/core/zcommandpacks.h"

#include <QBitArray>
#include <QPainter>
#include <QPixmap>
#include <QDateTime>
#include <QImage>

#include "actions/commands/cmdchangerenderrect.h"
#include "base/core/st_zetaport.h"
#include "base/core/zexcelpagesetting.h"
#include "base/core/zlotterydata.h"
#include "commandpackrows.h"
#include "kinds/items/arttext/zcolorfulwordparam.h"
#include "kinds/items/boxbody/st_boxbodymediastru.h"
#include "kinds/items/clock/st_clockmediastru.h"
#include "kinds/items/countdown/st_countdownmediastru.h"
#include "kinds/items/screenshot/st_screenshotmediastru.h"
#include "kinds/items/soframes/st_soframesmediastru.h"
#include "kinds/items/weather/st_weathermediastru.h"
#include "model/audio/audioplayitem.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/media/browserparams.h"
#include "model/media/st_ndiconnectdatastru.h"
#include "model/media/st_playlistparam.h"
#include "model/media/st_spoutsenderstru.h"
#include "model/media/st_subtitlemediastru.h"
#include "model/media/zplayproperty.h"
#include "model/project/timecode/timecodepreplansorder.h"
#include "model/show/st_filereplacemapstru.h"
#include "model/show/st_programfileinfostru.h"
#include "model/show/st_programlayerinfostru.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/stage/st_monitorinfostru.h"

namespace goldenpacks {

PointRect quad(double seed)
{
    PointRect rect{};
    rect.pt[0] = {seed + 0.25, seed + 1.5};
    rect.pt[1] = {seed + 640.75, seed + 2.125};
    rect.pt[2] = {seed - 3.5, seed + 360.375};
    rect.pt[3] = {seed + 641.625, seed + 361.875};
    return rect;
}

QFont font(int pointSize)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"), pointSize);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    return font;
}

void fillMediaInfo(st_MediaInfoStru &record, int n, const QString &name)
{
    record.resourceid = guid(n);
    record.linkedGuid = guid(n + 1);
    record.name = name;
    record.path = QStringLiteral("/媒体/素材%1.mp4").arg(n);
    record.type = 0x10 + n;
    record.excp = QStringLiteral("无异常%1").arg(n);
    record.width = 3840 + n;
    record.height = 2160 + n;
    record.region = quad(n);
    record.aspect = 1.75f;
    record.formatText = QStringLiteral("H.264 %1").arg(n);
    record.size = 5000000000LL + n;
    record.duration = 7200000LL + n;
    record.bAlwaysOpen = true;
    record.iVideoNum = 3;
    record.iSoundChannelNum = 6;
    record.interLacedMode = 1;
    record.bHdrToSdr = true;
}

st_ProgramFileInfoStru fileRecord(int n)
{
    st_ProgramFileInfoStru r;
    r.layerIndex = 4;
    r.type = 0x200 + n;
    r.width = 1280 + n;
    r.height = 720 + n;
    r.angle = -12.5f;
    r.fAspect = 1.25f;
    r.iVolume = 65.5f;
    r.fAlpha = 0.625f;
    r.fBright = -0.25f;
    r.fContrast = 0.375f;
    r.fSaturation = 1.125f;
    r.clipUp = 0.0625f;
    r.clipDown = 0.125f;
    r.clipLeft = 0.1875f;
    r.clipRight = 0.3125f;
    r.clipMode = 2;
    r.clipStretch = false;
    r.hMirror = true;
    r.vMirror = true;
    r.name = QStringLiteral("片头%1").arg(n);
    r.guid = guid(0x300 + n);
    r.resourceid = guid(0x310 + n);
    r.position = quad(10 * n);
    r.cloneID = guid(0x320 + n);
    r.starttime = 1500 + n;
    r.endtime = 6000000000LL + n;
    r.offsettime = -2500 - n;
    r.playtime = 4800000000LL + n;
    r.runtime_autoPlay = true;
    r.runtime_llCurPos = 3000000000LL + n;
    r.enableaudio = true;
    r.loop = true;
    r.locked = true;
    r.startAlpha = false;
    r.keepAspect = true;
    r.transparent = false;
    r.bIndependentPlay = true;
    r.lostSigSrcState = 3;
    r.timeInterval = 7500;
    r.startPage = 5;
    r.enableSpecifyStartPage = true;
    r.runtime_iCurrentPage = 7;
    r.playCount = 9;
    r.continueProgress = true;
    r.lotteryDisplayMode = 2;
    r.follow = true;
    r.bOutputPage = true;
    r.iOutPutPixSize = 150;
    r.endMode = 2;
    r.playMode = 3;
    r.nextPlayResourceId = guid(0x330 + n);
    r.enableTimeCut = true;
    r.enableYCStretch = false;
    r.mask.kind = 10;
    r.mask.size = QSize(320, 180);
    r.mask.points = {QPointF(1.5, 2.5), QPointF(300.25, 4.75), QPointF(150.5, 170.125)};
    r.mask.reversed = true;
    r.mask.path = QStringLiteral("/遮罩/形状%1.png").arg(n);
    r.soundCard = 2;
    r.soundChannelArray = QBitArray(8);
    r.soundChannelArray.setBit(1);
    r.soundChannelArray.setBit(6);
    r.bTimeCodeSnd = true;
    r.llTimeCodeOffset = -9000000000LL - n;
    r.Effects.appendChild(effectPack());
    return r;
}

st_ProgramLayerInfoStru layerRecord()
{
    st_ProgramLayerInfoStru r;
    r.enable = false;
    r.select = true;
    r.mute = true;
    r.lock = true;
    r.visible = false;
    r.guid = guid(0x22);
    r.name = QStringLiteral("字幕层");
    r.height = 48;
    return r;
}

st_MonitorInfoStru monitorRecord(int n)
{
    st_MonitorInfoStru r;
    r.guid = guid(0x400 + n);
    r.virtualID = QStringLiteral("虚拟%1").arg(n);
    r.width = 3840.5f + n;
    r.height = 2160.25f + n;
    r.angle = 90.5f;
    r.bNameHidden = true;
    r.locked = true;
    r.bClosed = true;
    r.transform = ScreenTransformCorner;
    r.iBindPort = 3;
    r.omni = 4;
    r.splicing = 2;
    r.posInSrceenMangeDlg = quad(20 + n);
    r.position = quad(30 + n);
    r.originalrect = QRect(-1920, 40, 1920, 1080);
    r.name = QStringLiteral("主屏%1").arg(n);
    r.edid = QStringLiteral("EDID-显示器-%1").arg(n);
    r.address = QStringLiteral("192.168.1.%1").arg(20 + n);
    r.userName = QStringLiteral("舞台左%1").arg(n);
    r.deformation = QStringLiteral("变形%1").arg(n);
    r.merge = QStringLiteral("融合%1").arg(n);
    r.spcialShaped = QStringLiteral("异形%1").arg(n);
    r.darkCompensate = -7;
    r.ndi_on = true;
    r.ndi_w = 1280 + n;
    r.ndi_h = 720 + n;
    r.ndi_fps = 50;
    return r;
}

AudioPlayItem__ audioEntry(int n)
{
    AudioPlayItem__ r;
    r.guid = guid(0x500 + n);
    r.name = QStringLiteral("背景音乐%1").arg(n);
    r.path = QStringLiteral("/音乐/曲目%1.mp3").arg(n);
    r.duration = 4000000000LL + n;
    r.volume = 40 + n;
    r.shortCut = QChar('F' + n);
    r.mode = 2;
    r.missing = true;
    r.played = true;
    return r;
}

TimeCodePreplansOrder__ timeCodeOrder()
{
    TimeCodePreplansOrder__ r;
    r.name = QStringLiteral("时间码序列一");
    r.guid = guid(0x600);
    for (int i = 0; i < 3; ++i) {
        TimeCodePreplan__ entry;
        entry.resourceId = guid(0x610 + i);
        entry.name = QStringLiteral("预案%1").arg(i + 1);
        entry.hour = quint8(1 + i);
        entry.minute = quint8(22 + i);
        entry.second = quint8(33 + i);
        entry.millisecond = quint16(444 + i);
        r.preplans.append(entry);
    }
    return r;
}

st_FileReplaceMapStru replaceEntry(int n)
{
    st_FileReplaceMapStru r;
    r.fileID = guid(0x700 + n);
    r.newID = guid(0x710 + n);
    r.layerID = guid(0x720 + n);
    r.prRectStr = quad(40 + n);
    return r;
}

QSharedPointer<st_ZetaPort> zetaOutputPort()
{
    auto port = QSharedPointer<st_ZetaOutputPortInfo>::create();
    port->iCard = 2;
    port->iPort = 3;
    port->iActive = 1;
    port->iWidth = 1920;
    port->iHeight = 1200;
    port->sName = QStringLiteral("输出口3");
    port->sDisplayName = QStringLiteral("左侧屏");
    port->m_nRBrightness = 11;
    port->m_nGBrightness = 12;
    port->m_nBBrightness = 13;
    port->m_nRContrast = 21;
    port->m_nGContrast = 22;
    port->m_nBContrast = 23;
    port->m_nPortEnable = 1;
    for (int i = 0; i < 9; ++i)
        port->m_nOutputParams[i] = 100 + i;
    port->m_iValidWidth = 1910;
    port->m_iValidHeight = 1190;
    port->m_iDisplayLeft = 4;
    port->m_iDisplayTop = 5;
    port->m_iDisplayRight = 1914;
    port->m_iDisplayBottom = 1195;
    port->_outCardType = 6;
    port->m_bEnableOutput = false;
    port->bSetValidRect = true;
    port->bEnableBakup = true;
    port->screen = 2;
    return port;
}

ZPlayProperty playProperty()
{
    ZPlayProperty r;
    r.offset = 5000000001LL;
    r.cutStart = 1200;
    r.cutEnd = 98000;
    r.length = 6000000002LL;
    r.loop = 1;
    r.holdAtEnd = 1;
    r.reserved1 = 7;
    r.cutEnabled = 1;
    r.playMode = 2;
    r.reserved2 = 9;
    r.playCount = 12;
    return r;
}

QList<st_RectChangeStru> rectChanges()
{
    QList<st_RectChangeStru> changes;
    for (int i = 0; i < 3; ++i)
        changes.append(st_RectChangeStru{guid(0x41 + i), quad(50 + i), -15.25f + 30 * i});
    return changes;
}

st_NDIConnectDataStru ndiSource()
{
    st_NDIConnectDataStru r;
    r._netName = QStringLiteral("导播台 (摄像机1)");
    r._uiName = QStringLiteral("摄像机1");
    r._IP = QStringLiteral("10.0.0.21:5961");
    r._iWidth = 1920;
    r._iHeight = 1080;
    return r;
}

st_SpoutSenderStru spoutSender()
{
    st_SpoutSenderStru r;
    r.senderName = QStringLiteral("渲染输出");
    r.name = QStringLiteral("渲染画面");
    r.width = 2560;
    r.height = 1440;
    return r;
}

st_SubtitleMediaStru subtitle()
{
    st_SubtitleMediaStru r;
    fillMediaInfo(r, 0x801, QStringLiteral("滚动字幕"));
    r.text = QStringLiteral("欢迎光临 — 第一行\n第二行");
    r.font = font(42);
    r.frontColor = QColor(10, 20, 30, 200);
    r.bkColor = QColor(40, 50, 60, 70);
    r.align = 4;
    r.valign = 32;
    r.displayMode = 2;
    r.areaWidth = 1800;
    r.areaHeight = 120;
    r.fold = true;
    r.foldSize = 4096;
    r.scrollSpeed = 3;
    r.scrollDirection = 1;
    r.scrollSpace = 64;
    return r;
}

st_ScreenShotMediaStru screenShot()
{
    st_ScreenShotMediaStru r;
    fillMediaInfo(r, 0x811, QStringLiteral("屏幕采集"));
    r.captureRect = QRect(-100, 50, 1280, 720);
    r.screenIndex = 2;
    r.fullScreen = false;
    return r;
}

st_PlayListParam playList()
{
    st_PlayListParam r;
    fillMediaInfo(r, 0x821, QStringLiteral("播放列表"));
    r.matchingSystemTime = true;
    for (int i = 0; i < 3; ++i) {
        st_PlayListParam::_PlayItemInfo entry;
        // Members the table's objects hold (commandpackobjects.cpp): the pack writes each one's path
        entry.resourceid = guid(0x830 + i);
        entry.path = QStringLiteral("/媒体/列表项%1.mp4").arg(i);
        entry.playTimeType = i;
        entry.times = 2 + i;
        entry.llPlayDuration = 5000000000LL + i;
        r.file.append(entry);
    }
    return r;
}

st_BoxBodyMediaStru boxBody()
{
    st_BoxBodyMediaStru r;
    fillMediaInfo(r, 0x841, QStringLiteral("箱体图"));
    r.boxWidth = 500;
    r.boxHeight = 250;
    r.boxRow = 6;
    r.boxCol = 12;
    r.fillMode = 1;
    r.serialMode = 2;
    r.enInnerLine = false;
    r.innerWidth = 3;
    r.innerColor = QColor(1, 2, 3);
    r.enOuterLine = false;
    r.outerWidth = 5;
    r.outerColor = QColor(4, 5, 6);
    r.enDiagonal = false;
    r.diagonalWidth = 7;
    r.diagonalColor = QColor(7, 8, 9);
    r.enRing = false;
    r.ringRadius = 111;
    r.ringWidth = 9;
    r.ringColor = QColor(10, 11, 12);
    r.enSerial = false;
    r.serialFontSize = 31;
    r.serialColor = QColor(13, 14, 15);
    r.enResolution = false;
    r.resoFontSize = 32;
    r.resoColor = QColor(16, 17, 18);
    r.enBodyNum = false;
    r.numFontSize = 33;
    r.numColor = QColor(19, 20, 21);
    r.oddColor = QColor(22, 23, 24);
    r.evenColor = QColor(25, 26, 27);
    r.brush = QBrush(QColor(28, 29, 30));
    r.colorBar = QStringLiteral("#102030,#405060,#708090");
    return r;
}

st_ClockMediaStru clock()
{
    st_ClockMediaStru r;
    fillMediaInfo(r, 0x851, QStringLiteral("数字时钟"));
    r._bDate = false;
    r._bTime = false;
    r._bLunarDate = false;
    r._bWeek = true;
    r._bHalfDay = true;
    r._bMultiLine = true;
    r._fmtOfDate = QStringLiteral("yyyy年MM月dd日");
    r._fmtOfTime = QStringLiteral("hh时mm分");
    r._prefixStr = QStringLiteral("北京时间");
    r.font = font(36);
    r._color = QColor(200, 100, 50, 250);
    r._bkgColor = QColor(5, 6, 7, 128);
    r._iWidth = 720;
    r._iHeight = 96;
    r._iDayDiff = -3;
    r._timeDiff = QTime(1, 2, 3);
    r._bAdvance = false;
    return r;
}

st_SimulateClockMediaStru::_SimulateClockInfo simClockLook()
{
    st_SimulateClockMediaStru::_SimulateClockInfo r;
    r.font = font(20);
    r.hourHandColor = QColor(1, 11, 21, 31);
    r.minuteHandColor = QColor(2, 12, 22, 32);
    r.secondHandColor = QColor(3, 13, 23, 33);
    r.secondPointColor = QColor(4, 14, 24, 34);
    r.minutePointColor = QColor(5, 15, 25, 35);
    r.fixedText = QStringLiteral("北京");
    r.backColor = QColor(6, 16, 26, 36);
    r.fontColor = QColor(7, 17, 27, 37);
    r.state = 6;
    return r;
}

st_SOFramesMediaStru soFrames()
{
    st_SOFramesMediaStru r;
    fillMediaInfo(r, 0x861, QStringLiteral("序列帧"));
    r._iFps = 48;
    return r;
}

st_WeatherMediaStru weather()
{
    st_WeatherMediaStru r;
    fillMediaInfo(r, 0x871, QStringLiteral("天气预报"));
    r.font = font(28);
    r._color = QColor(90, 80, 70, 60);
    r._bkgColor = QColor(50, 40, 30, 20);
    r._iWidth = 420;
    r._iHeight = 640;
    r._bMultiLine = false;
    r._strPlace = QStringLiteral("上海");
    r._strTemp = QStringLiteral("-3℃");
    r._strWind = QStringLiteral("东北风3级");
    r._strWear = QStringLiteral("厚外套");
    r._strPM25 = QStringLiteral("35");
    r._strHumidity = QStringLiteral("64%");
    r._strWeather = QStringLiteral("小雪");
    r._preTemp = QStringLiteral("气温：");
    r._preWind = QStringLiteral("风力：");
    r._preWear = QStringLiteral("穿衣：");
    r._prePM25 = QStringLiteral("PM2.5：");
    r._preHumidity = QStringLiteral("湿度：");
    r._bPlaceShow = false;
    r._bTempShow = false;
    r._bWindShow = false;
    r._bWearShow = false;
    r._bPM25Show = false;
    r._bHumidityShow = false;
    r._llDuration = 90000;
    return r;
}

st_CountDownMediaStru countDown()
{
    st_CountDownMediaStru r;
    fillMediaInfo(r, 0x881, QStringLiteral("倒计时记录"));
    r._timingLength = 5400000000LL;
    r._prefixStr = QStringLiteral("距开幕还有");
    r.font = font(64);
    r._color = QColor(255, 200, 0, 240);
    r._bkgColor = QColor(20, 0, 40, 100);
    r._iWidth = 900;
    r._iHeight = 160;
    r._bMultiLine = true;
    r._bCountDown = false;
    // Fixed dates: the record's own defaults follow the current year
    r._strTargetDate = QDateTime(QDate(2031, 7, 15), QTime(19, 30, 5));
    r._strBeginDate = QDateTime(QDate(2030, 2, 3), QTime(8, 9, 10));
    r._modeIndex = 2;
    r._bRelative = false;
    r._iNum = 90;
    r._iUnit = 2;
    r._endMode = 1;
    r._bDayShow = true;
    r._bHourShow = true;
    r._bMinuteShow = true;
    r._bSecShow = false;
    r._dayStr = QStringLiteral("日");
    r._hourStr = QStringLiteral("时");
    r._minuStr = QStringLiteral("分");
    r._secStr = QStringLiteral("秒钟");
    return r;
}

LotteryData lottery()
{
    LotteryData r;
    r.name = QStringLiteral("年会抽奖");
    // No such folder: every participant takes the default picture, which no pack carries
    r.personFolder = QStringLiteral("/抽奖/人员");
    r.setPersonFiles({QStringLiteral("张三.png"), QStringLiteral("李四.jpg"), QStringLiteral("王五.png")});
    LotteryAward first;
    first.name = QStringLiteral("一等奖");
    first.places = 2;
    first.drawn = 1;
    LotteryAward second;
    second.name = QStringLiteral("二等奖");
    second.places = 6;
    second.drawn = 4;
    r.awards = {first, second};
    return r;
}

ColorfulWord::ZColorfulWordParam colorfulWord()
{
    ColorfulWord::ZColorfulWordParam r;
    r.font = font(80);
    r.underline = true;
    r.alignment = 33;
    r.backgroundColor = QColor(1, 2, 3, 4);
    r.brush = QBrush(QColor(250, 120, 10));
    r.textureImage = QImage(2, 2, QImage::Format_ARGB32);
    r.textureImage.setPixel(0, 0, 0xff102030);
    r.textureImage.setPixel(1, 0, 0x80405060);
    r.textureImage.setPixel(0, 1, 0x20708090);
    r.textureImage.setPixel(1, 1, 0xffa0b0c0);
    r.outline = true;
    r.outlinePen = QPen(QBrush(QColor(9, 8, 7, 6)), 5, Qt::DashLine, Qt::RoundCap, Qt::MiterJoin);
    r.shadow = true;
    r.shadowOffsetX = -4.5;
    r.shadowOffsetY = 6.25;
    r.shadowRadius = 12.5;
    r.shadowColor = QColor(11, 22, 33);
    r.animationIndex = 3;
    r.switchDuration = 1500;
    r.holdDuration = 7000;
    r.size = QSize(1600, 240);
    r.text = QStringLiteral("艺术字 第一行\n第二行");
    r.scroll = true;
    r.scrollOffset = 17;
    r.scrollStep = 4;
    r.scrollGap = 90;
    return r;
}

BrowserParams browser()
{
    BrowserParams r;
    r.pageSize = QSize(1280, 2000);
    r.windowRect = QRect(-10, 20, 800, 600);
    r.fullScreen = true;
    r.urls = QStringList{QStringLiteral("https://example.org/节目单"), QStringLiteral("https://example.org/b"),
                         QStringLiteral("file:///页面/c.html")};
    r.url = QStringLiteral("https://example.org/b");
    r.key = QStringLiteral("网页段1");
    r.hidden = false;
    return r;
}

ExcelPageSetting excelPage()
{
    ExcelPageSetting r;
    r.m1 = 11;
    r.m2 = 22;
    r.m3 = 33;
    r.m4 = 44;
    r.pageSize = QSize(1900, 1000);
    r.turnInterval = 3;
    r.scrollSpeed = 70;
    r.turnPages = false;
    r.colour = QColor(12, 34, 56);
    return r;
}

QMap<QString, QString> guidMap(int first)
{
    QMap<QString, QString> map;
    for (int i = 0; i < 3; ++i)
        map.insert(guid(first + i), guid(first + 0x80 + i));
    return map;
}

QVariantMap settingsMap()
{
    return QVariantMap{{QStringLiteral("SwitchEffLen"), 1250},
                       {QStringLiteral("Language"), QStringLiteral("简体中文")},
                       {QStringLiteral("RealMode"), true},
                       {QStringLiteral("BigNumber"), 7000000000LL},
                       {QStringLiteral("Ratio"), -0.75},
                       {QStringLiteral("Recent"), QStringList{QStringLiteral("甲"), QStringLiteral("乙")}},
                       {QStringLiteral("Nested"),
                        QVariantMap{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("二")}}}};
}

ZDataPack programsPack()
{
    ZDataPack programs;
    programs.setName(QStringLiteral("Programs"));
    programs.appendChild(
        ZProgramItem::makeProgramPack(guid(0x901), QStringLiteral("节目一"), {guid(0x911), guid(0x912)}));
    programs.appendChild(ZProgramItem::makeProgramPack(guid(0x902), QStringLiteral("节目二"), {guid(0x921)}));
    // A pre-plan's programs as a sender with played and adjusted programs writes them: no field left
    // at its default (the pack is carried whole, so nothing else would tell a dropped one)
    int n = 0;
    for (ZDataPack program : programs.children()) {
        ++n;
        program.setValue(QStringLiteral("from"), guid(0x71));
        program.setValue(QStringLiteral("loop"), true);
        program.setValue(QStringLiteral("brightness"), 0.25f * n);
        program.setValue(QStringLiteral("contrast"), -0.125f * n);
        program.setValue(QStringLiteral("saturation"), 0.5f + n);
        program.setValue(QStringLiteral("insertOffset"), qint64(2500) * n);
        program.setValue(QStringLiteral("bIsZeta"), true);
        program.setValue(QStringLiteral("runtime_bAutoPlay"), true);
        program.setValue(QStringLiteral("runtime_progress"), qint64(3000000000LL) + n);
        for (ZDataPack layer : program.childByName(QStringLiteral("LayerList")).children()) {
            layer.setValue(QStringLiteral("select"), true);
            layer.setValue(QStringLiteral("mute"), true);
            layer.setValue(QStringLiteral("lock"), true);
        }
    }
    return programs;
}

ZDataPack effectPack()
{
    return ZProgramFileItemBase::effectPackOf(ZRenderEffects::Mosaic, {{QStringLiteral("width"), 24.5f},
                                                                       {QStringLiteral("ph"), 0.125f},
                                                                       {QStringLiteral("enable"), false}});
}

ZDataPack copiedFilePack()
{
    ZDataPack content;
    content.setName(QStringLiteral("file"));
    fileRecord(7).pack(content);
    return content;
}

QByteArray pictureBytes()
{
    QPixmap picture(4, 3);
    picture.fill(QColor(30, 60, 90));
    QPainter painter(&picture);
    painter.fillRect(1, 1, 2, 1, QColor(200, 10, 20));
    painter.end();
    return ZCMD::pictureBytes(picture);
}

} // namespace goldenpacks
