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
