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
// Editing and user interface
inline constexpr int ShowProperties = 1001;
inline constexpr int ShowSettings = 1002;
inline constexpr int EditFileSelected = 1003;
inline constexpr int EditMonitorSelected = 1004;
inline constexpr int MenuCommand = 1005;
inline constexpr int OpenScheduledPreplan = 1006;
inline constexpr int SpliceUserMode = 1008;
inline constexpr int VolumeChanged = 1009;
inline constexpr int MuteChanged = 1010;
inline constexpr int OpenTile = 1011;
inline constexpr int ClientLoggedIn = 1012;
inline constexpr int DropClient = 1013;
inline constexpr int ClientLost = 1014;
inline constexpr int CanvasUpdated = 1016;
inline constexpr int OutputsRebuilding = 1017;
inline constexpr int OutputsRebuilt = 1018;

// Project and settings
inline constexpr int PixelRatio = 1101;
inline constexpr int SettingsChanged = 1102;
inline constexpr int ClockSynced = 1103;
inline constexpr int LocalClockFailed = 1104;
inline constexpr int ClockTick = 1105;
inline constexpr int LockChanged = 1106;
inline constexpr int WorkModeSwitched = 1107;
inline constexpr int ZetaModeChanged = 1108;
inline constexpr int ApplyZetaConnection = 1109;
inline constexpr int ProjectCreating = 1151;
inline constexpr int NewProjectFromTemplate = 1152;
inline constexpr int ProjectLoading = 1153;
inline constexpr int ProjectTooOld = 1154;
inline constexpr int OpenProject = 1155;
inline constexpr int OpenRecentProject = 1156;
inline constexpr int ProjectOpening = 1157;
inline constexpr int ProjectOpened = 1158;
inline constexpr int ProjectClosed = 1159;
inline constexpr int ProjectCloseDone = 1160;
inline constexpr int OpenRecentProjectAt = 1161;
inline constexpr int ZetaCardsLoaded = 1162;
inline constexpr int ProjectTooNew = 1163;

// Monitors and screens
inline constexpr int MonitorsChanged = 1201;
inline constexpr int MonitorRemoved = 1202;
inline constexpr int MonitorModified = 1203;
inline constexpr int MonitorItemAdded = 1204;
inline constexpr int ScreenOrderChanged = 1205;
inline constexpr int ScreenIndexChanged = 1206;
inline constexpr int MonitorItemRemoving = 1207;
inline constexpr int ZetaPortsSent = 1208;
inline constexpr int MouseHidingChanged = 1209;
inline constexpr int BlendCurveEdited = 1210;

// Programs, layers and program files
inline constexpr int ProgramClosed = 1252;
inline constexpr int ProgramOpened = 1253;
inline constexpr int ProgramCalled = 1254;
inline constexpr int ProgramClosing = 1255;
inline constexpr int LayerAdded = 1256;
inline constexpr int LayerRemoving = 1257;
inline constexpr int LayerChanged = 1258;
inline constexpr int FileListChanged = 1259;
inline constexpr int WindowChanged = 1260;
inline constexpr int FileDeleted = 1261;
inline constexpr int LayerFilesChanged = 1262;
inline constexpr int FileMovedLayer = 1263;
inline constexpr int RemoveFileItem = 1264;
inline constexpr int PlayCommand = 1265;
inline constexpr int TimePointMoved = 1266;
inline constexpr int ControlAdded = 1268;
inline constexpr int ControlRemoving = 1269;
inline constexpr int ControlChanged = 1270;
inline constexpr int ControlMovedLayer = 1271;
inline constexpr int ProgramPlayStateChanged = 1272;
inline constexpr int ProgramFileChanged = 1274;
inline constexpr int CurrentItem = 1275;
inline constexpr int EndModeMenu = 1276;
inline constexpr int RectRemoving = 1277;
inline constexpr int PlaylistEntry = 1278;
inline constexpr int PlaylistEnded = 1279;
inline constexpr int PlayFileSelected = 1280;
inline constexpr int MediaDoubleClicked = 1281;
inline constexpr int PlaylistLengthChanged = 1282;
inline constexpr int ShowCanvasMenu = 1283;
inline constexpr int ShowProgramEcho = 1284;
inline constexpr int EditForbidden = 1285;
inline constexpr int FileIndexChanged = 1286;
inline constexpr int CurrentLayerChanged = 1287;
inline constexpr int LayerMoved = 1288;
inline constexpr int SelectFile = 1289;
inline constexpr int PlaylistPaused = 1290;
inline constexpr int BackToFirstPage = 1291;
inline constexpr int FileReplaceBegin = 1292;
inline constexpr int FileReplaceEnd = 1293;
inline constexpr int CopyOutputToPreedit = 1294;
inline constexpr int EffectAdded = 1295;
inline constexpr int EffectRemoved = 1296;
inline constexpr int EffectChanged = 1297;
inline constexpr int FileAdded = 1298;
inline constexpr int ProgramPlayState = 1299;
inline constexpr int ProgramsSwapped = 1300;
inline constexpr int ProgramDurationChanged = 1301;
inline constexpr int EncodeFinished = 1302;
inline constexpr int EncodeProgress = 1303;

// Render rectangles
inline constexpr int RectChanged = 1451;
inline constexpr int RectVisibility = 1452;
inline constexpr int RectFrame = 1453;

// Time line and program timing
inline constexpr int FileTimingChanged = 1501;
inline constexpr int CurrentControl = 1502;
inline constexpr int ProgramRenamed = 1503;

// Media library
inline constexpr int ItemCreated = 1601;
inline constexpr int ItemRemoving = 1602;
inline constexpr int ItemDetached = 1603;
inline constexpr int RemoveItem = 1604;
inline constexpr int ItemRenamed = 1605;
inline constexpr int GroupCreated = 1606;
inline constexpr int GroupDeleting = 1607;
inline constexpr int ItemLayoutChanged = 1608;
inline constexpr int NodeRemoving = 1609;
inline constexpr int NodeAdded = 1610;
inline constexpr int GroupRenamed = 1611;
inline constexpr int RevealItems = 1612;
inline constexpr int InfoUpdated = 1613;
inline constexpr int CoreRegistered = 1614;
inline constexpr int CoreUnregistered = 1615;
inline constexpr int FileState = 1616;
inline constexpr int PlaylistState = 1617;
inline constexpr int MoveBegins = 1618;
inline constexpr int MoveEnds = 1619;
inline constexpr int BatchBegins = 1620;
inline constexpr int BatchEnds = 1621;
inline constexpr int DrawStateChanged = 1622;
inline constexpr int AwardChanged = 1623;
inline constexpr int LotteryModeChanged = 1624;
inline constexpr int WinnersChanged = 1625;
inline constexpr int PictureOptChanged = 1626;
inline constexpr int ImageOptimizeChanged = 1627;
inline constexpr int CreatorState = 1628;
inline constexpr int GatherState = 1629;
inline constexpr int RestoreState = 1630;
inline constexpr int RegionResult = 1631;
inline constexpr int PreplanSwitchBegin = 1701;
inline constexpr int PreplanSwitchEnd = 1702;
inline constexpr int SaveProgram = 1703;
inline constexpr int SelectPreplanGroup = 1704;
inline constexpr int PreplanGroupRow = 1705;
inline constexpr int PreplansMoved = 1706;
inline constexpr int ShortcutsChanged = 1707;
inline constexpr int LibraryChanged = 1708;
inline constexpr int BatchPreplansBegin = 1709;
inline constexpr int BatchPreplansEnd = 1710;
inline constexpr int MediaRenamed = 1711;
inline constexpr int PreplanGroupShowChanged = 1712;

// Stages and outputs
inline constexpr int StageCreated = 2101;
inline constexpr int StageRemoved = 2102;
inline constexpr int CanvasAdded = 2104;
inline constexpr int CanvasRemoving = 2105;
inline constexpr int StagesOpened = 2106;
inline constexpr int OutputSwitchBegin = 2107;
inline constexpr int OutputSwitchEnd = 2108;
inline constexpr int BlackSwitchBegin = 2109;
inline constexpr int BlackSwitchEnd = 2110;
inline constexpr int OutputCopiedToPreedit = 2111;
inline constexpr int ViewCanvasChanged = 2112;
inline constexpr int StageProgramChanged = 2113;
inline constexpr int StagePlayState = 2114;

// Online update
inline constexpr int StartDownload = 2201;
inline constexpr int StopDownload = 2203;
inline constexpr int CheckEnded = 2204;

// Engine notices and logs
inline constexpr int EntryAdded = 2301;
inline constexpr int EntryRemoved = 2302;
inline constexpr int EngineLogLine = 2303;

// Host status panel
inline constexpr int ConnectionsConfigured = 2401;
inline constexpr int OpenConnectionSettings = 2402;
inline constexpr int OpenSlaveManagement = 2403;

// Hosts and devices
inline constexpr int HostSyncBegin = 2502;
inline constexpr int HostSyncEnd = 2503;
inline constexpr int ShowWaitLabel = 2504;
inline constexpr int HideWaitLabel = 2505;
inline constexpr int HostNetworkChanged = 2511;
inline constexpr int HideBusy = 2513;
inline constexpr int NetworkConnectionsChanged = 2514;
inline constexpr int ConnectionChanged = 2515;
inline constexpr int NodeFound = 2516;
inline constexpr int NodeLost = 2517;
inline constexpr int NodeChanged = 2518;
inline constexpr int NamedDataPublished = 2519;
inline constexpr int PeerCommand = 2520;
inline constexpr int SyncPointWake = 2521;
inline constexpr int TransferFiles = 2522;
inline constexpr int TransferFileStarted = 2523;
inline constexpr int TransferFileDone = 2524;
inline constexpr int TransferHostDone = 2525;
inline constexpr int TransferProgress = 2526;
inline constexpr int SyncStarted = 2527;

// Remote control and time code
inline constexpr int FilesMoved = 2602;
inline constexpr int MediaLibsChanged = 2603;
inline constexpr int ThumbnailChanged = 2604;
inline constexpr int PreplanAdded = 2605;
inline constexpr int UserModeChanged = 2606;
inline constexpr int SetBrowserUrl = 2607;
inline constexpr int FilePlayStateChanged = 2608;
inline constexpr int AudioLoadBegin = 2618;
inline constexpr int AudioLoadEnd = 2619;
inline constexpr int FileTimeCodeSend = 2620;
inline constexpr int FileTimeCodeOffset = 2621;
inline constexpr int TimeCodeSend = 2622;
inline constexpr int TimeCodeOffset = 2623;
inline constexpr int TimeCodeLoop = 2624;
inline constexpr int TimeCodeSource = 2626;

// Pushed streams
inline constexpr int PushStateChanged = 2801;
inline constexpr int PushStreamState = 2802;

// Device control
inline constexpr int CentralModulesChanged = 3001;
inline constexpr int CentralPicturesChanged = 3002;

// Click-play
inline constexpr int ShowClickPlay = 3201;
} // namespace ZMsg

// Menu ids that code outside the menus runs or registers (ZMenuCommands); the menus' own ids stay
// with their menus.
namespace ZMenuId {
inline constexpr int Update = 1028;
inline constexpr int OpenAllOutputs = 1036;
inline constexpr int CloseAllOutputs = 1037;
inline constexpr int Brightness = 1110;
inline constexpr int BackupConnection = 1111;
inline constexpr int SlaveConnection = 1112;
inline constexpr int UpdateSlaves = 1113;
inline constexpr int ShowFps = 1114;
// The zoom steps 1:1 to 1:32, one id each
inline constexpr int ZoomFirst = 1144;
inline constexpr int ZoomLast = 1149;
inline constexpr int MoveFileToTop = 1558;
inline constexpr int MoveFileToBottom = 1559;
inline constexpr int MoveFileDown = 1560;
inline constexpr int MoveFileUp = 1561;
inline constexpr int NdiSendSettings = 2089;
inline constexpr int OmniSettings = 2090;
inline constexpr int ComDeviceList = 2092;
inline constexpr int CentralControlSettings = 2093;
inline constexpr int PushStreamSettings = 2094;
} // namespace ZMenuId

// The canvas edit view's menu: the "StageEdit" context menu and the commands the area runs by id
// (its shortcuts, ZMsg::MenuCommand); the layer moves and zoom steps have their names above.
namespace ZMenuId {
inline constexpr int CanvasBackToOrigin = 1026;
// Turns the work mode between real time and pre-edit
inline constexpr int CanvasSwitchWorkMode = 1031;
// The canvas preview modes 0, 1 and 2 ("CanvasPreviewMode")
inline constexpr int CanvasPreviewMode0 = 1033;
inline constexpr int CanvasPreviewMode1 = 1034;
inline constexpr int CanvasPreviewMode2 = 1035;
inline constexpr int CanvasSaveAsPrePlan = 1399;
// Updates the pre-plan the stage's main program came from
inline constexpr int CanvasUpdatePrePlan = 1400;
// Judged visible and enabled on an empty spot of the canvas; no menu has an item for it
inline constexpr int CanvasEmptySpotItem = 1406;
// Saving as main ZV: 1421 where the key-picture setting is on, 1422 otherwise; 1427 saves as
// 1399 does
inline constexpr int CanvasSaveAsMainZvPicture = 1421;
inline constexpr int CanvasSaveAsMainZv = 1422;
inline constexpr int CanvasSaveAsPrePlanToo = 1427;
inline constexpr int CanvasDelete = 1541;
inline constexpr int CanvasRevealMedia = 1542;
inline constexpr int CanvasLock = 1544;
inline constexpr int CanvasResetRotation = 1545;
inline constexpr int CanvasResetSize = 1546;
inline constexpr int CanvasSettings = 1547;
inline constexpr int CanvasDisableAudio = 1548;
// The play-mode submenu and its end modes
inline constexpr int CanvasPlayModeMenu = 1549;
inline constexpr int CanvasEndLoop = 1550;
inline constexpr int CanvasEndFreezeLastFrame = 1551;
inline constexpr int CanvasEndStop = 1552;
inline constexpr int CanvasEndNextPrePlan = 1553;
inline constexpr int CanvasEndChosenPrePlan = 1554;
inline constexpr int CanvasEndAfterDuration = 1555;
inline constexpr int CanvasEndAfterCount = 1556;
// The layer submenu (its items are the MoveFile ids)
inline constexpr int CanvasLayerMenu = 1557;
inline constexpr int CanvasDeleteAll = 1564;
inline constexpr int CanvasProperties = 1565;
inline constexpr int CanvasEdit = 1566;
inline constexpr int CanvasClone = 1567;
inline constexpr int CanvasKeepAspect = 1568;
inline constexpr int CanvasReload = 1569;
// The main-ZV key menu ("ZVPrePlanShortCutSet") and its first item, one item per main-ZV pre-plan
inline constexpr int CanvasMainZvMenu = 21761;
inline constexpr int CanvasMainZvFirstItem = 21762;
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
