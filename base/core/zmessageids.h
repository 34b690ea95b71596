#pragma once

// The one catalogue of the ids that cross areas: message ids of ZMsgEngine, menu ids of
// ZMenuCommands and the keys of the synchronisation points (ZNetPointer). The numbers and texts
// are what peers, stored files and the other hosts know: never change one. A new id takes a free
// number of its area's block and gets one name here; posts, subscriptions and `case` labels use
// the name (scripts/check_message_ids.py refuses a bare number there).

// Message ids: the QEvent type of every event the message engine delivers (1001 and up).
// Blocks: 10xx editing and user interface, 11xx project and settings, 12xx-1303 programs and
// program files, 14xx render rectangles, 15xx time line, 16xx-17xx media library, 21xx stages and
// outputs, 22xx update, 23xx engine notices and logs, 24xx host status, 25xx hosts and devices,
// 26xx remote control and time code, 28xx pushed streams, 30xx device control, 32xx click-play.
namespace ZMsg {
enum Id : int {
    // Editing and user interface
    ShowProperties = 1001,
    ShowSettings = 1002,
    EditFileSelected = 1003,
    EditMonitorSelected = 1004,
    MenuCommand = 1005,
    OpenScheduledPreplan = 1006,
    SpliceUserMode = 1008,
    VolumeChanged = 1009,
    MuteChanged = 1010,
    OpenTile = 1011,
    ClientLoggedIn = 1012,
    DropClient = 1013,
    ClientLost = 1014,
    CanvasUpdated = 1016,
    OutputsRebuilding = 1017,
    OutputsRebuilt = 1018,

    // Project and settings
    PixelRatio = 1101,
    SettingsChanged = 1102,
    ClockSynced = 1103,
    LocalClockFailed = 1104,
    ClockTick = 1105,
    LockChanged = 1106,
    WorkModeSwitched = 1107,
    ZetaModeChanged = 1108,
    ApplyZetaConnection = 1109,
    ProjectCreating = 1151,
    NewProjectFromTemplate = 1152,
    ProjectLoading = 1153,
    ProjectTooOld = 1154,
    OpenProject = 1155,
    OpenRecentProject = 1156,
    ProjectOpening = 1157,
    ProjectOpened = 1158,
    ProjectClosed = 1159,
    ProjectCloseDone = 1160,
    OpenRecentProjectAt = 1161,
    ZetaCardsLoaded = 1162,

    // Monitors and screens
    MonitorsChanged = 1201,
    MonitorRemoved = 1202,
    MonitorModified = 1203,
    MonitorItemAdded = 1204,
    ScreenOrderChanged = 1205,
    ScreenIndexChanged = 1206,
    MonitorItemRemoving = 1207,
    ZetaPortsSent = 1208,
    MouseHidingChanged = 1209,
    BlendCurveEdited = 1210,

    // Programs, layers and program files
    ProgramClosed = 1252,
    ProgramOpened = 1253,
    ProgramCalled = 1254,
    ProgramClosing = 1255,
    LayerAdded = 1256,
    LayerRemoving = 1257,
    LayerChanged = 1258,
    FileListChanged = 1259,
    FileDeleted = 1261,
    LayerFilesChanged = 1262,
    FileMovedLayer = 1263,
    RemoveFileItem = 1264,
    PlayCommand = 1265,
    TimePointMoved = 1266,
    ControlAdded = 1268,
    ControlRemoving = 1269,
    ControlChanged = 1270,
    ControlMovedLayer = 1271,
    ProgramPlayStateChanged = 1272,
    ProgramFileChanged = 1274,
    CurrentItem = 1275,
    EndModeMenu = 1276,
    RectRemoving = 1277,
    PlaylistEntry = 1278,
    PlaylistEnded = 1279,
    PlayFileSelected = 1280,
    MediaDoubleClicked = 1281,
    PlaylistLengthChanged = 1282,
    ShowCanvasMenu = 1283,
    ShowProgramEcho = 1284,
    EditForbidden = 1285,
    FileIndexChanged = 1286,
    CurrentLayerChanged = 1287,
    LayerMoved = 1288,
    SelectFile = 1289,
    PlaylistPaused = 1290,
    BackToFirstPage = 1291,
    FileReplaceBegin = 1292,
    FileReplaceEnd = 1293,
    CopyOutputToPreedit = 1294,
    EffectAdded = 1295,
    EffectRemoved = 1296,
    EffectChanged = 1297,
    FileAdded = 1298,
    ProgramPlayState = 1299,
    ProgramsSwapped = 1300,
    ProgramDurationChanged = 1301,
    EncodeFinished = 1302,
    EncodeProgress = 1303,

    // Render rectangles
    RectChanged = 1451,
    RectVisibility = 1452,
    RectFrame = 1453,

    // Time line and program timing
    FileTimingChanged = 1501,
    CurrentControl = 1502,
    ProgramRenamed = 1503,

    // Media library
    ItemCreated = 1601,
    ItemRemoving = 1602,
    ItemDetached = 1603,
    RemoveItem = 1604,
    ItemRenamed = 1605,
    GroupCreated = 1606,
    GroupDeleting = 1607,
    ItemLayoutChanged = 1608,
    NodeRemoving = 1609,
    NodeAdded = 1610,
    GroupRenamed = 1611,
    RevealItems = 1612,
    InfoUpdated = 1613,
    CoreRegistered = 1614,
    CoreUnregistered = 1615,
    FileState = 1616,
    PlaylistState = 1617,
    MoveBegins = 1618,
    MoveEnds = 1619,
    BatchBegins = 1620,
    BatchEnds = 1621,
    DrawStateChanged = 1622,
    AwardChanged = 1623,
    LotteryModeChanged = 1624,
    WinnersChanged = 1625,
    PictureOptChanged = 1626,
    ImageOptimizeChanged = 1627,
    CreatorState = 1628,
    GatherState = 1629,
    RestoreState = 1630,
    RegionResult = 1631,
    PreplanSwitchBegin = 1701,
    PreplanSwitchEnd = 1702,
    SaveProgram = 1703,
    SelectPreplanGroup = 1704,
    PreplanGroupRow = 1705,
    PreplansMoved = 1706,
    ShortcutsChanged = 1707,
    LibraryChanged = 1708,
    BatchPreplansBegin = 1709,
    BatchPreplansEnd = 1710,
    MediaRenamed = 1711,
    PreplanGroupShowChanged = 1712,

    // Stages and outputs
    StageCreated = 2101,
    StageRemoved = 2102,
    CanvasAdded = 2104,
    CanvasRemoving = 2105,
    StagesOpened = 2106,
    OutputSwitchBegin = 2107,
    OutputSwitchEnd = 2108,
    BlackSwitchBegin = 2109,
    BlackSwitchEnd = 2110,
    OutputCopiedToPreedit = 2111,
    ViewCanvasChanged = 2112,
    StageProgramChanged = 2113,
    StagePlayState = 2114,

    // Online update
    StartDownload = 2201,
    StopDownload = 2203,
    CheckEnded = 2204,

    // Engine notices and logs
    EntryAdded = 2301,
    EntryRemoved = 2302,
    EngineLogLine = 2303,

    // Host status panel
    ConnectionsConfigured = 2401,
    OpenConnectionSettings = 2402,
    OpenSlaveManagement = 2403,

    // Hosts and devices
    HostSyncBegin = 2502,
    HostSyncEnd = 2503,
    ShowWaitLabel = 2504,
    HideWaitLabel = 2505,
    HostNetworkChanged = 2511,
    HideBusy = 2513,
    NetworkConnectionsChanged = 2514,
    ConnectionChanged = 2515,
    NodeFound = 2516,
    NodeLost = 2517,
    NodeChanged = 2518,
    NamedDataPublished = 2519,
    PeerCommand = 2520,
    SyncPointWake = 2521,
    TransferFiles = 2522,
    TransferFileStarted = 2523,
    TransferFileDone = 2524,
    TransferHostDone = 2525,
    TransferProgress = 2526,
    SyncStarted = 2527,

    // Remote control and time code
    FilesMoved = 2602,
    MediaLibsChanged = 2603,
    ThumbnailChanged = 2604,
    PreplanAdded = 2605,
    UserModeChanged = 2606,
    SetBrowserUrl = 2607,
    FilePlayStateChanged = 2608,
    AudioLoadBegin = 2618,
    AudioLoadEnd = 2619,
    FileTimeCodeSend = 2620,
    FileTimeCodeOffset = 2621,
    TimeCodeSend = 2622,
    TimeCodeOffset = 2623,
    TimeCodeLoop = 2624,
    TimeCodeSource = 2626,

    // Pushed streams
    PushStateChanged = 2801,
    PushStreamState = 2802,

    // Device control
    CentralModulesChanged = 3001,
    CentralPicturesChanged = 3002,

    // Click-play
    ShowClickPlay = 3201,
};
} // namespace ZMsg

// Menu ids that code outside the menus runs or registers (ZMenuCommands); the menus' own ids stay
// with their menus.
namespace ZMenu {
enum Id : int {
    Update = 1028,
    OpenAllOutputs = 1036,
    CloseAllOutputs = 1037,
    Brightness = 1110,
    BackupConnection = 1111,
    SlaveConnection = 1112,
    UpdateSlaves = 1113,
    ShowFps = 1114,
    // The zoom steps 1:1 to 1:32, one id each
    ZoomFirst = 1144,
    ZoomLast = 1149,
    MoveFileToTop = 1558,
    MoveFileToBottom = 1559,
    MoveFileDown = 1560,
    MoveFileUp = 1561,
    NdiSendSettings = 2089,
    OmniSettings = 2090,
    ComDeviceList = 2092,
    CentralControlSettings = 2093,
    PushStreamSettings = 2094,
};
} // namespace ZMenu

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
