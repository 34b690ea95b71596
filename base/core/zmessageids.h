#pragma once

// The one catalogue of the ids that cross areas: message ids of ZMsgEngine, menu ids of
// ZMenuCommands and the keys of the synchronisation points (ZNetPointer). The numbers and texts
// are what peers, stored files and the other hosts know: never change one. A new id takes a free
// number of its area's block and gets one name here; posts, subscriptions and `case` labels use
// the name (scripts/check_message_ids.py refuses a bare number there).
//
// Each message id is declared with its form, the event its posters make and its readers take:
//   Signal      a bare QEvent, no payload
//   Object<T>   a ZDataEvent carrying a T* (not owned)
//   Value<T>    a ZAnyDataEvent carrying a T, and the sender
//   Text<T>     a ZStringDataEvent carrying a T* (not owned) and a byte string
// Messages are posted and read only through the typed functions of base/core/zmessages.h, which
// take the form from here: a post or a read of another type does not compile.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "base/core/iengineaccess.h"

// The classes the payloads name (pointers, or values whose users include their headers)
class QObject;
class IZorvaneFile;
class IZorvaneMedia;
class IZorvaneRenderObject;
enum PLAYER_STATE : int32_t;
class ZBrowserMediaItem;
class ZCanvasItem;
class ZControlItem;
class ZDataPack;
class ZNetData;
class ZImageMediaItem;
class ZLotteryMediaItem;
class ZMediaGroup;
class ZMediaInfoItem;
class ZMediaItemBase;
class ZMediaNode;
class ZMediaPlayerWidget;
class ZMonitorItem;
class ZPrePlanMediaItem;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;
class ZProgramLotteryItem;
class ZRenderRectBase;
class ZStageItem;
struct ZLogMsgInfo_Stru;

namespace ZMsg {
// The form of a message id; only the ids declared below have one
template <int Id>
struct Form;

namespace form {
struct Signal
{
};
template <class T>
struct Object
{
    using Class = T;
};
template <class T>
struct Value
{
    using Type = T;
};
template <class T>
struct Text
{
    using Class = T;
};
} // namespace form
} // namespace ZMsg

// One message id: its name, its number and its form
#define ZV_MESSAGE(Name, Number, ...)                                                                                  \
    inline constexpr int Name = Number;                                                                                \
    template <>                                                                                                        \
    struct Form<Number>                                                                                                \
    {                                                                                                                  \
        using Kind = form::__VA_ARGS__;                                                                                \
        static constexpr const char *name = #Name;                                                                     \
    }

// Message ids: the QEvent type of every event the message engine delivers (1001 and up).
// Blocks: 10xx editing and user interface, 11xx project and settings, 12xx-1303 programs and
// program files, 14xx render rectangles, 15xx time line, 16xx-17xx media library, 21xx stages and
// outputs, 22xx update, 23xx engine notices and logs, 24xx host status, 25xx hosts and devices,
// 26xx remote control and time code, 28xx pushed streams, 30xx device control, 32xx click-play.
namespace ZMsg {
// Editing and user interface
ZV_MESSAGE(ShowProperties, 1001, Value<ZMediaItemBase *>);
ZV_MESSAGE(ShowSettings, 1002, Value<ZMediaItemBase *>);
ZV_MESSAGE(EditFileSelected, 1003, Value<ZProgramFileItemBase *>);
ZV_MESSAGE(EditMonitorSelected, 1004, Value<ZMonitorItem *>);
ZV_MESSAGE(MenuCommand, 1005, Value<int>);
ZV_MESSAGE(OpenScheduledPreplan, 1006, Value<QByteArray>);
ZV_MESSAGE(SpliceUserMode, 1008, Text<void>);
ZV_MESSAGE(VolumeChanged, 1009, Signal);
ZV_MESSAGE(MuteChanged, 1010, Signal);
ZV_MESSAGE(OpenTile, 1011, Value<ZMediaPlayerWidget *>);
ZV_MESSAGE(ClientLoggedIn, 1012, Text<void>);
ZV_MESSAGE(DropClient, 1013, Value<int>);
ZV_MESSAGE(ClientLost, 1014, Signal);
ZV_MESSAGE(CanvasUpdated, 1016, Value<QObject *>);
ZV_MESSAGE(OutputsRebuilding, 1017, Signal);
ZV_MESSAGE(OutputsRebuilt, 1018, Signal);

// Project and settings
ZV_MESSAGE(PixelRatio, 1101, Value<int>);
ZV_MESSAGE(SettingsChanged, 1102, Value<QStringList>);
ZV_MESSAGE(ClockSynced, 1103, Value<QString>);
ZV_MESSAGE(LocalClockFailed, 1104, Signal);
ZV_MESSAGE(ClockTick, 1105, Value<QString>);
ZV_MESSAGE(LockChanged, 1106, Signal);
ZV_MESSAGE(WorkModeSwitched, 1107, Value<bool>);
ZV_MESSAGE(ZetaModeChanged, 1108, Value<bool>);
ZV_MESSAGE(ApplyZetaConnection, 1109, Signal);
ZV_MESSAGE(ProjectCreating, 1151, Signal);
ZV_MESSAGE(NewProjectFromTemplate, 1152, Value<QString>);
ZV_MESSAGE(ProjectLoading, 1153, Signal);
ZV_MESSAGE(ProjectTooOld, 1154, Signal);
ZV_MESSAGE(OpenProject, 1155, Text<void>);
ZV_MESSAGE(OpenRecentProject, 1156, Signal);
ZV_MESSAGE(ProjectOpening, 1157, Signal);
ZV_MESSAGE(ProjectOpened, 1158, Signal);
ZV_MESSAGE(ProjectClosed, 1159, Value<QString>);
ZV_MESSAGE(ProjectCloseDone, 1160, Value<QString>);
ZV_MESSAGE(OpenRecentProjectAt, 1161, Value<int>);
ZV_MESSAGE(ZetaCardsLoaded, 1162, Signal);
ZV_MESSAGE(ProjectTooNew, 1163, Signal);
// A project asked for by its place among the recent ones is not opened (the window is busy, or
// the place names no project)
ZV_MESSAGE(ProjectOpenRefused, 1164, Signal);

// Monitors and screens
ZV_MESSAGE(MonitorsChanged, 1201, Signal);
ZV_MESSAGE(MonitorRemoved, 1202, Value<ZMonitorItem *>);
ZV_MESSAGE(MonitorModified, 1203, Value<ZMonitorItem *>);
ZV_MESSAGE(MonitorItemAdded, 1204, Object<ZMonitorItem>);
ZV_MESSAGE(ScreenOrderChanged, 1205, Signal);
ZV_MESSAGE(ScreenIndexChanged, 1206, Value<std::pair<ZMonitorItem *, int>>);
ZV_MESSAGE(MonitorItemRemoving, 1207, Object<ZMonitorItem>);
ZV_MESSAGE(ZetaPortsSent, 1208, Signal);
ZV_MESSAGE(MouseHidingChanged, 1209, Signal);
ZV_MESSAGE(BlendCurveEdited, 1210, Signal);

// Programs, layers and program files
ZV_MESSAGE(ProgramClosed, 1252, Value<ZProgramItem *>);
ZV_MESSAGE(ProgramOpened, 1253, Value<ZProgramItem *>);
ZV_MESSAGE(ProgramCalled, 1254, Value<ZProgramItem *>);
ZV_MESSAGE(ProgramClosing, 1255, Value<ZProgramItem *>);
ZV_MESSAGE(LayerAdded, 1256, Value<ZProgramLayerItem *>);
ZV_MESSAGE(LayerRemoving, 1257, Value<ZProgramLayerItem *>);
ZV_MESSAGE(LayerChanged, 1258, Value<ZProgramLayerItem *>);
ZV_MESSAGE(FileListChanged, 1259, Value<ZProgramFileItemBase *>);
ZV_MESSAGE(WindowChanged, 1260, Value<ZProgramFileItemBase *>);
ZV_MESSAGE(FileDeleted, 1261, Value<ZProgramFileItemBase *>);
ZV_MESSAGE(LayerFilesChanged, 1262, Value<ZProgramItem *>);
ZV_MESSAGE(FileMovedLayer, 1263, Value<QPair<ZProgramFileItemBase *, ZProgramLayerItem *>>);
ZV_MESSAGE(RemoveFileItem, 1264, Value<QString>);
ZV_MESSAGE(PlayCommand, 1265, Value<std::pair<int, QString>>);
ZV_MESSAGE(TimePointMoved, 1266, Value<std::pair<int, int>>);
ZV_MESSAGE(ControlAdded, 1268, Value<ZControlItem *>);
ZV_MESSAGE(ControlRemoving, 1269, Value<ZControlItem *>);
ZV_MESSAGE(ControlChanged, 1270, Value<ZControlItem *>);
ZV_MESSAGE(ControlMovedLayer, 1271, Value<QPair<ZControlItem *, ZProgramLayerItem *>>);
ZV_MESSAGE(ProgramPlayStateChanged, 1272, Value<ZProgramItem *>);
ZV_MESSAGE(ProgramFileChanged, 1274, Value<qint64>);
ZV_MESSAGE(CurrentItem, 1275, Value<ZMediaItemBase *>);
ZV_MESSAGE(EndModeMenu, 1276, Value<ZMediaInfoItem *>);
ZV_MESSAGE(RectRemoving, 1277, Object<ZRenderRectBase>);
ZV_MESSAGE(PlaylistEntry, 1278, Text<IZorvaneMedia>);
ZV_MESSAGE(PlaylistEnded, 1279, Object<IZorvaneMedia>);
ZV_MESSAGE(PlayFileSelected, 1280, Value<ZProgramFileItemBase *>);
ZV_MESSAGE(MediaDoubleClicked, 1281, Object<ZMediaItemBase>);
ZV_MESSAGE(PlaylistLengthChanged, 1282, Value<ZProgramFileItemBase *>);
ZV_MESSAGE(ShowCanvasMenu, 1283, Value<std::string>);
ZV_MESSAGE(ShowProgramEcho, 1284, Value<ZProgramItem *>);
ZV_MESSAGE(EditForbidden, 1285, Value<bool>);
ZV_MESSAGE(FileIndexChanged, 1286, Value<std::tuple<ZProgramFileItemBase *, int, int>>);
ZV_MESSAGE(CurrentLayerChanged, 1287, Value<ZProgramLayerItem *>);
ZV_MESSAGE(LayerMoved, 1288, Value<QPair<ZProgramLayerItem *, int>>);
ZV_MESSAGE(SelectFile, 1289, Value<ZProgramFileItemBase *>);
ZV_MESSAGE(PlaylistPaused, 1290, Object<IZorvaneMedia>);
ZV_MESSAGE(BackToFirstPage, 1291, Value<int>);
ZV_MESSAGE(FileReplaceBegin, 1292, Value<QList<ZProgramFileItemBase *>>);
ZV_MESSAGE(FileReplaceEnd, 1293, Value<QList<ZProgramFileItemBase *>>);
ZV_MESSAGE(CopyOutputToPreedit, 1294, Signal);
ZV_MESSAGE(EffectAdded, 1295, Value<int>);
ZV_MESSAGE(EffectRemoved, 1296, Value<int>);
ZV_MESSAGE(EffectChanged, 1297, Value<int>);
ZV_MESSAGE(FileAdded, 1298, Value<bool>);
ZV_MESSAGE(ProgramPlayState, 1299, Value<PLAYER_STATE>);
ZV_MESSAGE(ProgramsSwapped, 1300, Value<std::pair<ZProgramItem *, ZProgramItem *>>);
ZV_MESSAGE(ProgramDurationChanged, 1301, Value<ZProgramItem *>);
ZV_MESSAGE(EncodeFinished, 1302, Signal);
ZV_MESSAGE(EncodeProgress, 1303, Value<float>);

// Render rectangles
ZV_MESSAGE(RectChanged, 1451, Object<ZRenderRectBase>);
ZV_MESSAGE(RectVisibility, 1452, Object<ZRenderRectBase>);
ZV_MESSAGE(RectFrame, 1453, Object<ZRenderRectBase>);

// Time line and program timing
ZV_MESSAGE(FileTimingChanged, 1501, Value<std::tuple<ZProgramFileItemBase *, QString, qint64>>);
ZV_MESSAGE(CurrentControl, 1502, Value<ZControlItem *>);
ZV_MESSAGE(ProgramRenamed, 1503, Value<ZProgramItem *>);

// Media library
ZV_MESSAGE(ItemCreated, 1601, Object<ZMediaItemBase>);
ZV_MESSAGE(ItemRemoving, 1602, Object<ZMediaItemBase>);
ZV_MESSAGE(ItemDetached, 1603, Object<ZMediaItemBase>);
ZV_MESSAGE(RemoveItem, 1604, Value<QString>);
ZV_MESSAGE(ItemRenamed, 1605, Object<ZMediaItemBase>);
ZV_MESSAGE(GroupCreated, 1606, Object<ZMediaGroup>);
ZV_MESSAGE(GroupDeleting, 1607, Object<ZMediaGroup>);
ZV_MESSAGE(ItemLayoutChanged, 1608, Object<ZMediaItemBase>);
ZV_MESSAGE(NodeRemoving, 1609, Value<ZMediaNode *>);
ZV_MESSAGE(NodeAdded, 1610, Value<ZMediaNode *>);
ZV_MESSAGE(GroupRenamed, 1611, Object<ZMediaGroup>);
ZV_MESSAGE(RevealItems, 1612, Value<QList<ZMediaItemBase *>>);
ZV_MESSAGE(InfoUpdated, 1613, Object<ZMediaItemBase>);
ZV_MESSAGE(CoreRegistered, 1614, Value<IZorvaneRenderObject *>);
ZV_MESSAGE(CoreUnregistered, 1615, Value<IZorvaneRenderObject *>);
ZV_MESSAGE(FileState, 1616, Value<std::tuple<PLAYER_STATE, IZorvaneFile *>>);
ZV_MESSAGE(PlaylistState, 1617, Value<IEngineAccess::PlaylistRecord>);
ZV_MESSAGE(MoveBegins, 1618, Signal);
ZV_MESSAGE(MoveEnds, 1619, Signal);
ZV_MESSAGE(BatchBegins, 1620, Signal);
ZV_MESSAGE(BatchEnds, 1621, Signal);
ZV_MESSAGE(DrawStateChanged, 1622, Object<ZLotteryMediaItem>);
ZV_MESSAGE(AwardChanged, 1623, Object<ZLotteryMediaItem>);
ZV_MESSAGE(LotteryModeChanged, 1624, Value<ZProgramLotteryItem *>);
ZV_MESSAGE(WinnersChanged, 1625, Object<ZLotteryMediaItem>);
ZV_MESSAGE(PictureOptChanged, 1626, Object<ZImageMediaItem>);
ZV_MESSAGE(ImageOptimizeChanged, 1627, Value<bool>);
ZV_MESSAGE(CreatorState, 1628, Value<ZPrePlanMediaItem *>);
ZV_MESSAGE(GatherState, 1629, Value<QVariantMap *>);
ZV_MESSAGE(RestoreState, 1630, Value<QVariantMap>);
ZV_MESSAGE(RegionResult, 1631, Value<std::tuple<int, QString, QString, int, QString, bool>>);
ZV_MESSAGE(PreplanSwitchBegin, 1701, Value<std::pair<ZPrePlanMediaItem *, ZStageItem *>>);
ZV_MESSAGE(PreplanSwitchEnd, 1702, Signal);
ZV_MESSAGE(SaveProgram, 1703, Value<QString>);
ZV_MESSAGE(SelectPreplanGroup, 1704, Value<int>);
ZV_MESSAGE(PreplanGroupRow, 1705, Value<int>);
ZV_MESSAGE(PreplansMoved, 1706, Signal);
ZV_MESSAGE(ShortcutsChanged, 1707, Signal);
ZV_MESSAGE(LibraryChanged, 1708, Value<ZMediaItemBase *>);
ZV_MESSAGE(BatchPreplansBegin, 1709, Object<ZMediaGroup>);
ZV_MESSAGE(BatchPreplansEnd, 1710, Signal);
ZV_MESSAGE(MediaRenamed, 1711, Value<std::pair<QString, ZMediaItemBase *>>);
ZV_MESSAGE(PreplanGroupShowChanged, 1712, Signal);

// Stages and outputs
ZV_MESSAGE(StageCreated, 2101, Value<ZStageItem *>);
ZV_MESSAGE(StageRemoved, 2102, Value<ZStageItem *>);
ZV_MESSAGE(StagesCleared, 2103, Signal);
ZV_MESSAGE(CanvasAdded, 2104, Value<ZCanvasItem *>);
ZV_MESSAGE(CanvasRemoving, 2105, Value<ZCanvasItem *>);
ZV_MESSAGE(StagesOpened, 2106, Signal);
ZV_MESSAGE(OutputSwitchBegin, 2107, Signal);
ZV_MESSAGE(OutputSwitchEnd, 2108, Signal);
ZV_MESSAGE(BlackSwitchBegin, 2109, Value<bool>);
ZV_MESSAGE(BlackSwitchEnd, 2110, Value<bool>);
ZV_MESSAGE(OutputCopiedToPreedit, 2111, Signal);
ZV_MESSAGE(ViewCanvasChanged, 2112, Signal);
ZV_MESSAGE(StageProgramChanged, 2113, Value<ZStageItem *>);
ZV_MESSAGE(StagePlayState, 2114, Value<int>);

// Online update
ZV_MESSAGE(StartDownload, 2201, Signal);
ZV_MESSAGE(StopDownload, 2203, Signal);
ZV_MESSAGE(CheckEnded, 2204, Signal);

// Engine notices and logs
ZV_MESSAGE(EntryAdded, 2301, Value<QSharedPointer<ZLogMsgInfo_Stru>>);
ZV_MESSAGE(EntryRemoved, 2302, Value<QSharedPointer<ZLogMsgInfo_Stru>>);
ZV_MESSAGE(EngineLogLine, 2303, Value<QString>);

// Host status panel
ZV_MESSAGE(ConnectionsConfigured, 2401, Signal);
ZV_MESSAGE(OpenConnectionSettings, 2402, Signal);
ZV_MESSAGE(OpenSlaveManagement, 2403, Signal);

// Hosts and devices
ZV_MESSAGE(HostSyncBegin, 2502, Signal);
ZV_MESSAGE(HostSyncEnd, 2503, Signal);
ZV_MESSAGE(ShowWaitLabel, 2504, Signal);
ZV_MESSAGE(HideWaitLabel, 2505, Signal);
ZV_MESSAGE(HostNetworkChanged, 2511, Signal);
ZV_MESSAGE(HideBusy, 2513, Signal);
ZV_MESSAGE(NetworkConnectionsChanged, 2514, Value<std::tuple<int, int>>);
ZV_MESSAGE(ConnectionChanged, 2515, Value<std::tuple<QString, QStringList, bool>>);
ZV_MESSAGE(NodeFound, 2516, Value<std::tuple<ZNetData, QString>>);
ZV_MESSAGE(NodeLost, 2517, Value<std::tuple<ZNetData, QString>>);
ZV_MESSAGE(NodeChanged, 2518, Value<std::tuple<ZNetData, ZNetData, QString>>);
ZV_MESSAGE(NamedDataPublished, 2519, Value<std::tuple<QString, QString, ZDataPack>>);
ZV_MESSAGE(PeerCommand, 2520, Value<std::tuple<QString, int, ZDataPack>>);
ZV_MESSAGE(SyncPointWake, 2521, Value<std::tuple<QString, double, QVariant>>);
ZV_MESSAGE(TransferFiles, 2522, Value<std::pair<QString, QStringList>>);
ZV_MESSAGE(TransferFileStarted, 2523, Value<std::pair<QString, QString>>);
ZV_MESSAGE(TransferFileDone, 2524, Value<std::tuple<QString, QString, bool, int>>);
ZV_MESSAGE(TransferHostDone, 2525, Value<QString>);
ZV_MESSAGE(TransferProgress, 2526, Value<std::tuple<QString, QString, quint64, quint64>>);
ZV_MESSAGE(SyncStarted, 2527, Signal);

// Remote control and time code
ZV_MESSAGE(FilesMoved, 2602, Value<QList<ZProgramFileItemBase *>>);
ZV_MESSAGE(MediaLibsChanged, 2603, Signal);
ZV_MESSAGE(ThumbnailChanged, 2604, Object<ZMediaItemBase>);
ZV_MESSAGE(PreplanAdded, 2605, Value<ZMediaItemBase *>);
ZV_MESSAGE(UserModeChanged, 2606, Value<int>);
ZV_MESSAGE(SetBrowserUrl, 2607, Object<ZBrowserMediaItem>);
ZV_MESSAGE(FilePlayStateChanged, 2608, Value<ZProgramFileItemBase *>);
ZV_MESSAGE(AudioLoadBegin, 2618, Signal);
ZV_MESSAGE(AudioLoadEnd, 2619, Signal);
ZV_MESSAGE(FileTimeCodeSend, 2620, Value<std::tuple<ZProgramFileItemBase *, bool, qint64>>);
ZV_MESSAGE(FileTimeCodeOffset, 2621, Value<std::pair<ZProgramFileItemBase *, qint64>>);
ZV_MESSAGE(TimeCodeSend, 2622, Value<std::tuple<ZPrePlanMediaItem *, bool>>);
ZV_MESSAGE(TimeCodeOffset, 2623, Value<std::tuple<ZPrePlanMediaItem *, qint64>>);
ZV_MESSAGE(TimeCodeLoop, 2624, Value<std::tuple<ZPrePlanMediaItem *, bool, qint64>>);
ZV_MESSAGE(TimeCodeSource, 2626, Value<std::pair<int, int>>);

// Pushed streams
ZV_MESSAGE(PushStateChanged, 2801, Value<int>);
ZV_MESSAGE(PushStreamState, 2802, Value<IEngineAccess::PushStreamState>);

// Device control
ZV_MESSAGE(CentralModulesChanged, 3001, Signal);
ZV_MESSAGE(CentralPicturesChanged, 3002, Signal);

// Click-play
ZV_MESSAGE(ShowClickPlay, 3201, Signal);
} // namespace ZMsg

#undef ZV_MESSAGE

// Menu ids (ZDynamicMenu, ZMenuCommands): the entries of the menus, their submenus and the menus
// themselves. Shortcuts, stored settings and remote control may name them: never change a number.
// Menu switches and the menu tables name them (scripts/check_message_ids.py refuses a bare id in a
// menu switch's case).
namespace ZMenuId {
// The file menu
inline constexpr int FileMenu = 256;
inline constexpr int OpenProject = 257;
inline constexpr int NewProject = 259;
inline constexpr int CloseProject = 260;
inline constexpr int SaveProject = 261;
inline constexpr int SaveProjectAs = 262;
inline constexpr int PackProject = 263;
// No entry has it; enabled with an open project
inline constexpr int ProjectReserved = 264;
inline constexpr int Quit = 267;
// No entry has it: the scheduled-task dialog
inline constexpr int ScheduledTasks = 268;
inline constexpr int SaveTemplate = 269;
inline constexpr int RecentProjects = 276;
// One id per recent project, in the recorder's order
inline constexpr int RecentProjectFirst = 277;
inline constexpr int RecentProjectLast = 282;

// The window menu
inline constexpr int WindowMenu = 512;
inline constexpr int ShowMediaLibPanel = 513;
inline constexpr int ShowPreplanPanel = 514;
inline constexpr int ShowStagePanel = 515;
inline constexpr int ShowPropertyPanel = 516;
inline constexpr int ShowOutputPanel = 517;
inline constexpr int ShowLotteryPanel = 518;
inline constexpr int ShowProgramLibPanel = 519;
inline constexpr int ShowTimeLinePanel = 520;
inline constexpr int OutputsOnTop = 521;
inline constexpr int HideMouseOnOutputs = 522;
inline constexpr int ShowTimeCodePanel = 523;
inline constexpr int ShowAudioListPanel = 524;
inline constexpr int ShowCompositionPanel = 525;

// The program and time-line menus (the program menu has no entries)
inline constexpr int ProgramMenu = 848;
inline constexpr int TimeLineMenu = 1536;

// The stage menu of the title bar: zoom, origin, brightness, outputs, preview modes
inline constexpr int StageMenu = 1104;
inline constexpr int ZoomMenu = 1107;
// The zoom steps 1:1 to 1:32, one id each
inline constexpr int ZoomFirst = 1144;
inline constexpr int ZoomLast = 1149;
inline constexpr int BackToOrigin = 1026;
inline constexpr int Brightness = 1110;
inline constexpr int ShowFps = 1114;
inline constexpr int OpenAllOutputs = 1036;
inline constexpr int CloseAllOutputs = 1037;
// The three preview modes, in the order of the setting "CanvasPreviewMode"
inline constexpr int PreviewModeFirst = 1033;
inline constexpr int PreviewModeLast = 1035;

// The multi-host menu
inline constexpr int MultiHostMenu = 2304;
inline constexpr int WorkModeMenu = 2305;
inline constexpr int MasterMode = 2334;
inline constexpr int ControlMode = 2335;
inline constexpr int BackupMode = 2336;
inline constexpr int SlaveMode = 2337;
inline constexpr int ControlSettings = 2306;
inline constexpr int MasterSettings = 2307;
inline constexpr int SlaveSettings = 2308;
inline constexpr int ManageSlaves = 2309;
inline constexpr int ConnectControlled = 2310;
inline constexpr int BackupConnection = 1111;
inline constexpr int SlaveConnection = 1112;
inline constexpr int Update = 1028;
inline constexpr int UpdateSlaves = 1113;
inline constexpr int LinkageMode = 1029;
inline constexpr int TiqMode = 1030;
inline constexpr int RymMode = 1038;

// The setting menu
inline constexpr int SettingMenu = 2080;
inline constexpr int SystemSettings = 2081;
inline constexpr int ScreenModeMenu = 2082;
inline constexpr int CloneScreens = 2083;
inline constexpr int ExtendScreens = 2084;
inline constexpr int DeviceLinkage = 2085;
inline constexpr int ChooseSlaves = 2087;
inline constexpr int MidiMapping = 2088;
inline constexpr int NdiSendSettings = 2089;
inline constexpr int OmniSettings = 2090;
inline constexpr int DmxMapping = 2091;
inline constexpr int ComDeviceList = 2092;
inline constexpr int CentralControlSettings = 2093;
inline constexpr int PushStreamSettings = 2094;
inline constexpr int OscMapping = 2095;

// The help menu
inline constexpr int HelpMenu = 2048;
inline constexpr int UserManual = 2049;
inline constexpr int ContactUs = 2050;
inline constexpr int AboutProduct = 2051;
inline constexpr int Feedback = 2052;
inline constexpr int HotKeySheet = 2053;
// No entry has it: the log panel
inline constexpr int LogPanel = 2054;
inline constexpr int StudyVideo = 2055;
inline constexpr int Assistant = 2056;

// The media menus: the title bar's media menu, the library's add menu, group and item menus
inline constexpr int MediaMenu = 1360;
inline constexpr int MediaLibMenu = 4097;
inline constexpr int AddFiles = 1361;
inline constexpr int AddLocalMedia = 1362;
inline constexpr int AddSubtitle = 1363;
inline constexpr int AddScreenShot = 1364;
inline constexpr int AddCapture = 1365;
inline constexpr int AddNetworkMedia = 1375;
inline constexpr int AddOffice = 1376;
inline constexpr int ImportFolder = 1378;
inline constexpr int AddNdiScreen = 1379;
inline constexpr int AddGroup = 1380;
inline constexpr int DeleteGroup = 1381;
inline constexpr int RenameGroup = 1382;
inline constexpr int AddSubProgram = 1384;
inline constexpr int MediaProperties = 1385;
inline constexpr int MediaSettings = 1386;
inline constexpr int DeleteMedia = 1387;
inline constexpr int AddPlaylist = 1395;
inline constexpr int AddWebsite = 1396;
inline constexpr int AddFrameSequence = 1397;
inline constexpr int AddPdf = 1398;
inline constexpr int CallPreplanPlay = 1401;
inline constexpr int CallPreplanPause = 1402;
inline constexpr int RenameMedia = 1405;
inline constexpr int EditMedia = 1407;
inline constexpr int NewFolder = 1408;
inline constexpr int InsertFolder = 1409;
inline constexpr int NewSubFolder = 1410;
inline constexpr int OpenFileLocation = 1411;
inline constexpr int KeepOpen = 1412;
inline constexpr int OptimisePicture = 1413;
// The red, green and yellow keys, in the order of the pre-plan's key binding
inline constexpr int BindRedKey = 1414;
inline constexpr int BindGreenKey = 1415;
inline constexpr int BindYellowKey = 1416;
inline constexpr int UpdateMainKv = 1417;
inline constexpr int UpdateMainKvPicture = 1418;
inline constexpr int CallMainKvPlay = 1419;
inline constexpr int CallMainKvPause = 1420;
inline constexpr int DuplicateMedia = 1426;
inline constexpr int CutMedia = 1428;
inline constexpr int CopyMedia = 1429;
inline constexpr int PasteMedia = 1430;
inline constexpr int ProgramTypeMenu = 1431;
inline constexpr int ProgramTypeCall = 1432;
inline constexpr int ProgramTypeInsert = 1433;
inline constexpr int UpdateProgram = 1434;
inline constexpr int ReplaceMedia = 1435;
inline constexpr int UsedMark = 1436;
inline constexpr int ClearUsedMarks = 1437;
inline constexpr int AddSpout = 1438;
inline constexpr int PreplanGroupShow = 1439;
// The thumbnail size submenu: large, medium, small (the setting "MediaThumbSize" is 2, 1, 0)
inline constexpr int SizeMenu = 4129;
inline constexpr int SizeLarge = 4130;
inline constexpr int SizeMedium = 4131;
inline constexpr int SizeSmall = 4132;

// Saving the canvas as a pre-plan or the main KV, in the media menus and the canvas menus
inline constexpr int SaveAsPreplan = 1399;
inline constexpr int UpdatePreplan = 1400;
inline constexpr int SaveAsMainKvPicture = 1421;
inline constexpr int SaveAsMainKv = 1422;

// The stage edit menu (a rectangle of the canvas) and its play modes, also the pre-plan mode menu
inline constexpr int StageEditMenu = 4098;
inline constexpr int DeleteRect = 1541;
inline constexpr int LocateMedia = 1542;
inline constexpr int LockRect = 1544;
inline constexpr int ResetRotation = 1545;
inline constexpr int ResetScale = 1546;
inline constexpr int RectSettings = 1547;
inline constexpr int DisableAudio = 1548;
inline constexpr int PlayModeMenu = 1549;
inline constexpr int PlayLoop = 1550;
inline constexpr int HoldLastFrame = 1551;
inline constexpr int StopPlaying = 1552;
inline constexpr int NextPreplan = 1553;
inline constexpr int ChosenPreplan = 1554;
inline constexpr int PlayForDuration = 1555;
inline constexpr int PlayTimes = 1556;
inline constexpr int LayerOrderMenu = 1557;
inline constexpr int MoveFileToTop = 1558;
inline constexpr int MoveFileToBottom = 1559;
inline constexpr int MoveFileDown = 1560;
inline constexpr int MoveFileUp = 1561;
inline constexpr int DeleteAllRects = 1564;
inline constexpr int RectProperties = 1565;
inline constexpr int EditRect = 1566;
inline constexpr int CloneRect = 1567;
inline constexpr int KeepAspect = 1568;
inline constexpr int ReloadMedia = 1569;
inline constexpr int PreplanModeMenu = 4099;
// One entry per pre-plan group of the pre-plan mode menu
inline constexpr int PreplanGroupFirst = 20480;
// The main KV's pre-plans of the pre-plan shortcut menu, one id each from KvPreplanFirst
inline constexpr int KvPreplanMenu = 21761;
inline constexpr int KvPreplanFirst = 21762;

// The monitor edit menu
inline constexpr int MonitorEditMenu = 1280;
inline constexpr int SplitMenu = 1281;
inline constexpr int Split1x1 = 1282;
inline constexpr int Split1x2 = 1283;
inline constexpr int Split1x3 = 1284;
inline constexpr int Split2x2 = 1285;
inline constexpr int Split2x4 = 1286;
inline constexpr int Split4x2 = 1287;
inline constexpr int Split4x4 = 1288;
inline constexpr int DeleteMonitor = 1289;
inline constexpr int ResetMonitorRotation = 1291;
inline constexpr int CopyMonitor = 1292;
inline constexpr int CustomSplit = 1293;
} // namespace ZMenuId

// The canvas edit view's menu: the ids of the "StageEdit" context menu and of the commands the
// area runs by id that no other menu names (its others are named with the menus above).
namespace ZMenuId {
// Turns the work mode between real time and pre-edit
inline constexpr int CanvasSwitchWorkMode = 1031;
// Judged visible and enabled on an empty spot of the canvas; no menu has an item for it
inline constexpr int CanvasEmptySpotItem = 1406;
// Saves as a pre-plan, as SaveAsPreplan does
inline constexpr int CanvasSaveAsPrePlanToo = 1427;
} // namespace ZMenuId

// Keys of the synchronisation points that hosts meet at (ZNetPointer): the peers know the texts.
namespace ZSyncKey {
inline constexpr char WrapBlack[] = "?wrapBlack@ZStageItem@@SAX_N@Z";
inline constexpr char QuickQuitBlack[] = "?quickQuitBlack@ZStageItem@@SAXH@Z";
inline constexpr char PreeditReplaceAllFileCore[] = "ZProgramManager::preeditReplaceAllFileCore";
inline constexpr char BatchPackReplace[] = "ZProgFileCoreReplacer::batchPackReplace";
inline constexpr char PackReplace[] = "ZProgFileCoreReplacer::packReplace";
inline constexpr char PreplanSeek[] = "?redo@PreplanSeek@Preplan@CmdImpl@@UEAAXXZ";
inline constexpr char CopyOutputToPreedit[] = "?redo@CopyOutputToPreedit@UserCommand@CmdImpl@@UEAAXXZ";
inline constexpr char BlackSwitch[] = "?redo@BlackSwitch@UserCommand@CmdImpl@@UEAAXXZ";
inline constexpr char OpenPreplan[] = "?redo@OpenPreplan@UserCommand@CmdImpl@@UEAAXXZ";
inline constexpr char PreeditOutput[] = "?redo@PreeditOutput@UserCommand@CmdImpl@@UEAAXXZ";
inline constexpr char BlackScreenEnd[] = "?redo@BlackScreenEnd@GlobalCtrl@CmdImpl@@UEAAXXZ";
inline constexpr char BatchProducedPreplans[] = "?redo@BatchProducedPreplans@UserCommand@CmdImpl@@UEAAXXZ";
// Followed by the media item's GUID
inline constexpr char ReplaceFileW[] = "?redo@ReplaceFileW@UserCommand@CmdImpl@@UEAAXXZ";
inline constexpr char AddProgramFile[] = "?redo@Add@ProgramFile@CmdImpl@@UEAAXXZ";
inline constexpr char GroupSeek[] = "?redo@GroupSeek@Program@CmdImpl@@UEAAXXZ";
inline constexpr char StagePlayControl[] = "?redo@StagePlayControl@UserCommand@CmdImpl@@UEAAXXZ";
} // namespace ZSyncKey
