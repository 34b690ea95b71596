#pragma once

// Argument values for the golden pack table: every field of each record set apart from its
// default and from the other fields of its type, texts with non-ASCII characters, negative and
// 64-bit numbers, lists of several entries. Time stamps are fixed; no value depends on the clock,
// the machine or a GUID made at run time.

#include <QFont>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>
#include <QVariantMap>

#include "engine/core/reelboxtypes.h"
#include "base/core/zdatapack.h"
#include "kinds/items/simclock/st_simulateclockmediastru.h"

struct AudioPlayItem__;
struct BrowserParams;
struct ExcelPageSetting;
struct LotteryData;
struct st_BoxBodyMediaStru;
struct st_ClockMediaStru;
struct st_CountDownMediaStru;
struct st_FileReplaceMapStru;
struct st_MediaInfoStru;
struct st_MonitorInfoStru;
struct st_NDIConnectDataStru;
struct st_PlayListParam;
struct st_ProgramFileInfoStru;
struct st_ProgramLayerInfoStru;
struct st_RectChangeStru;
struct st_ScreenShotMediaStru;
struct st_SOFramesMediaStru;
struct st_SpoutSenderStru;
struct st_SubtitleMediaStru;
struct st_WeatherMediaStru;
struct st_ZetaPort;
struct TimeCodePreplansOrder__;
struct ZPlayProperty;
namespace ColorfulWord {
struct ZColorfulWordParam;
}

namespace goldenpacks {

// A quadrilateral whose eight coordinates differ, with fractions, offset by the seed.
PointRect quad(double seed);
// A font of a named family with every attribute that travels set.
QFont font(int pointSize);

// The base fields of every media record, from the seed; the record's GUID is guid(n).
void fillMediaInfo(st_MediaInfoStru &record, int n, const QString &name);

st_ProgramFileInfoStru fileRecord(int n);
st_ProgramLayerInfoStru layerRecord();
st_MonitorInfoStru monitorRecord(int n);
AudioPlayItem__ audioEntry(int n);
TimeCodePreplansOrder__ timeCodeOrder();
st_FileReplaceMapStru replaceEntry(int n);
QSharedPointer<st_ZetaPort> zetaOutputPort();
ZPlayProperty playProperty();
QList<st_RectChangeStru> rectChanges();
st_NDIConnectDataStru ndiSource();
st_SpoutSenderStru spoutSender();
st_SubtitleMediaStru subtitle();
st_ScreenShotMediaStru screenShot();
st_PlayListParam playList();
st_BoxBodyMediaStru boxBody();
st_ClockMediaStru clock();
st_SimulateClockMediaStru::_SimulateClockInfo simClockLook();
st_SOFramesMediaStru soFrames();
st_WeatherMediaStru weather();
st_CountDownMediaStru countDown();
LotteryData lottery();
ColorfulWord::ZColorfulWordParam colorfulWord();
BrowserParams browser();
ExcelPageSetting excelPage();

// Maps and lists the commands carry as one value
QMap<QString, QString> guidMap(int first);
// A small picture in the PNG bytes the commands carry pictures as
QByteArray pictureBytes();
QVariantMap settingsMap();
// A programs pack as a pre-plan stores it: two programs, each with a layer and a file
ZDataPack programsPack();
// A render effect pack as the effect flows build it
ZDataPack effectPack();
// A file item pack as the program clipboard holds it
ZDataPack copiedFilePack();

} // namespace goldenpacks
