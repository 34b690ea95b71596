#include "zconfigdefaults.h"

#include "zconfigkeys.h"

const std::vector<ZConfigDefault> &zconfigDefaults()
{
    static const std::vector<ZConfigDefault> table = {
        // Start-up and language
        {"ExeName", QString(), SyncRoleNone},
        {"Language", QStringLiteral("zh_cn"), SyncRoleNone},
        // Log files: the total size of their folder, in MiB
        {"LogTotalSizeMB", 200, SyncRoleNone},
        {"DevelopTool", false, SyncRoleNone},
        {"AutoRun", false, SyncRoleNone},
        {"AutoLoadProject", true, SyncRoleNone},
        {"AutoBackup", true, SyncRoleNone},
        {"AutoBackupInterval", 5, SyncRoleNone},
        {"Unattended", false, SyncRoleNone},
        {"hideUpdateGuide", false, SyncRoleNone},
        {"UpdateServer", QStringLiteral("https://update.zorvane.com"), SyncRoleNone},
        // Video engine
        {"FPS", 60, SyncRoleAll},
        {"FPSFixed", false, SyncRoleAll},
        {"SyncFPS", 0, SyncRoleAll},
        {"YUV", 0, SyncRoleAll},
        {"Adapter", 0, SyncRoleNone},
        {"HWDecode", true, SyncRoleNone},
        {"AntiAliasingLevel", 0, SyncRoleAll},
        {"DropFrames", false, SyncRoleAll},
        {"RenderEngine", 0, SyncRoleNone},
        {"RenderOptimize", false, SyncRoleAll},
        {"ShowFPS", false, SyncRoleNone},
        {ZConfigKey::ImageOptimize, true, SyncRoleNone},
        // Sound
        {"Volume", 100, SyncRoleAll},
        {"Mute", false, SyncRoleAll},
        {"AudioMode", 0, SyncRoleAll},
        {"SoundCard1Index", 0, SyncRoleNone},
        {"SoundCard2Index", -1, SyncRoleNone},
        {"SoundCard3Index", -1, SyncRoleNone},
        {"SoundCard1Name", QString(), SyncRoleNone},
        {"SoundCard2Name", QString(), SyncRoleNone},
        {"SoundCard3Name", QString(), SyncRoleNone},
        // Show behaviour
        {"RealMode", false, SyncRoleAll},
        {"RealAutoPlay", true, SyncRoleAll},
        {"ProgramSync", true, SyncRoleAll},
        {"SyncCommandEnable", true, SyncRoleNone},
        {"SwitchEffLen", 500, SyncRoleAll},
        {"BlackNoAudio", true, SyncRoleAll},
        {"BlackForbidEdit", false, SyncRoleNone},
        {"blackscreenSwitching", false, SyncRoleAll},
        {"ReplaceCopyPlayModeEndMode", false, SyncRoleNone},
        {"ProgressCountModel", 0, SyncRoleNone},
        {"TimeLineFollow", true, SyncRoleNone},
        {"TimeLineWidth", 200, SyncRoleNone},
        {"CanvasPreviewMode", 0, SyncRoleAll},
        {"MediaThumbSize", 0, SyncRoleNone},
        // The test pattern over every output (frame clock, period graph): a developer switch, off
        {"DrawLine", false, SyncRoleNone},
        {"ChangeLayout", false, SyncRoleNone},
        {"WindowLayout", QString(), SyncRoleNone},
        {"OutputTop", true, SyncRoleAll},
        {"MouseHiddenOnOutScreen", true, SyncRoleNone},
        {"OutputSlogan", QString(), SyncRoleAll},
        {"EnableEchoRender", true, SyncRoleNone},
        {"AutoCachePreplan", true, SyncRoleAll},
        {"PreplanGroupShow", true, SyncRoleNone},
        {"PrePlanSysnMode", 0, SyncRoleNone},
        {"NoSavePrePlanConfirmationTip", false, SyncRoleNone},
        {"NoUpdatePrePlanConfirmationTip", false, SyncRoleNone},
        {"neverNotifyBatchMakePreplan", false, SyncRoleNone},
        {"LastOpenDir", QString(), SyncRoleNone},
        // The folder the last file dialog was left in
        {"LastDialogDir", QString(), SyncRoleNone},
        {"CachePath", QString(), SyncRoleNone},
        // Documents
        {"PPTImageMode", false, SyncRoleAll},
        {"PPTAnimationTechnology", 0, SyncRoleNone},
        // "PPTDefaultResolution" has none: missing is "默认", the size of the screen at (1, 1)
        {"OfficeUltraTurning", false, SyncRoleNone},
        // Shutdown
        {"ShutDownEnable", false, SyncRoleNone},
        {"ShutDownTime", 0, SyncRoleNone},
        // Group of hosts and remote control
        {"ZorvaneDeviceRole", 0, SyncRoleNone},
        {"ZorvaneConnectionName", QString(), SyncRoleNone},
        {"ZorvanePassword", QString(), SyncRoleNone},
        {"ZorvanePasswordTip", QString(), SyncRoleNone},
        {"EquipmentName", QString(), SyncRoleNone},
        {"ControlAddress", QString(), SyncRoleNone},
        // The console and text-command channels: their UDP ports (0: a free one), the addresses
        // text commands are taken from, and whether a console may shut down or press keys
        {"ConsoleUdpPort", 5000, SyncRoleNone},
        {"TextCommandUdpPort", 3040, SyncRoleNone},
        {"TextCommandPeers", QString(), SyncRoleNone},
        {"ConsoleShutdownEnable", false, SyncRoleNone},
        {"ConsoleKeysEnable", false, SyncRoleNone},
        {"CouldControlEnable", false, SyncRoleNone},
        // The port the remote-control server listens on
        {"RemoteControlPort", 1702, SyncRoleNone},
        // The cloud platform's login token (empty: no cloud request is answered) and the folder
        // whose files it may publish besides the media library's
        {"CloudPlatformToken", QString(), SyncRoleNone},
        {"CloudMediaRoot", QString(), SyncRoleNone},
        {"SDNetworkConnectionData", QString(), SyncRoleNone},
        {"SDNetworkVersion", QString(), SyncRoleNone},
        // The multi-host network client: the interface and port it listens on, the ports it
        // tries on a peer's address, and this host's program text (the second part of its name)
        {"SDNetworkInterface", QStringLiteral("127.0.0.1"), SyncRoleNone},
        {"SDNetworkPort", 57300, SyncRoleNone},
        {"SDNetworkPeerPorts", QStringLiteral("57300"), SyncRoleNone},
        {"SDNetworkProgram", QStringLiteral("Vox"), SyncRoleNone},
        {"SDNetworkBeaconPeersOnly", false, SyncRoleNone},
        // The port a group's master serves its network clock on (its slaves are told it)
        {"NetworkClockPort", 57000, SyncRoleNone},
        {"PushStreamAddress", QString(), SyncRoleNone},
        // Shared by the hosts of one group, never sent between them; empty: no tag on their datagrams
        {"GroupKey", QString(), SyncRoleNone},
        // External control
        {"MidiAllChn", true, SyncRoleNone},
        {"MidiUsedChn", 0, SyncRoleNone},
        {"OSCInEnable", false, SyncRoleNone},
        {"OSCInPort", 8000, SyncRoleNone},
        // The Art-Net receiver's UDP port
        {"DMXInPort", 6454, SyncRoleNone},
        {"DMXUniverse", 0, SyncRoleNone},
        {"DMXSubNet", 0, SyncRoleNone},
        {"DMXCHOFFSET", 0, SyncRoleNone},
        {"TimeCodeMode", 0, SyncRoleNone},
        {"LTCDeviceName", QString(), SyncRoleNone},
        {"MTCDeviceName", QString(), SyncRoleNone},
        {"MTCOutDevs", QString(), SyncRoleNone},
        // A rate code: 0 24 fps, 1 25 fps, 2 29.97 fps, 3 30 fps
        {"MTCOutFPS", 1, SyncRoleNone},
        {"MTCOutObj", 0, SyncRoleNone},
        {"ComList", QString(), SyncRoleNone},
        // Zeta device
        {"ZetaMode", false, SyncRoleNone},
        {"ZetaOfIpAddressSplitPort", QString(), SyncRoleNone},
        {"LyraConnectModeWithZeta", 0, SyncRoleNone},
        {ZConfigKey::LyraBaudRateWithZeta, ZConfigValues::DefaultZetaBaudRateIndex, SyncRoleNone},
        {"LyraCOMNameWithZeta", QString(), SyncRoleNone},
        {"LyraAdapterMacAddressWithZeta", QString(), SyncRoleNone},
        // Kiosk
        {"AioDemandWindowAutoShow", false, SyncRoleNone},
        {"AioDemandBgImg", QString(), SyncRoleNone},
        {"AioDemandLayout", QString(), SyncRoleNone},
        {"AioDemandMargin", QString(), SyncRoleNone},
        {"AioDemandMgrPwd", QString(), SyncRoleNone},
        // Effects
        {ZConfigKey::DefaultEnableZAR, false, SyncRoleNone},
        {"defaultEnableRym", false, SyncRoleNone},
        {ZConfigKey::EnableZAR, false, SyncRoleAll},
        {"enableRym", false, SyncRoleAll},
        // Run-time state, never stored
        {"RT_AltKeyPress", false, SyncRoleNone},
        {"RT_ShiftKeyPress", false, SyncRoleNone},
        {"RT_AutoTesting", false, SyncRoleNone},
        {"RT_AutoTstMeidasPath", QString(), SyncRoleNone},
        {"RT_BatchReplacing", false, SyncRoleNone},
        {"RT_BlackOutput", false, SyncRoleNone},
        {"RT_VisibleClickPlayPage", false, SyncRoleNone},
        {"RT_Locked", false, SyncRoleNone},
        {"RT_MousePressInZetaCanvas", false, SyncRoleNone},
        {"RT_MuteQuitBlack", false, SyncRoleNone},
        {"RT_PlayProgQuitBlack", false, SyncRoleNone},
        {"RT_OutputBrightness", 0, SyncRoleNone},
        {"RT_OutputContrast", 0, SyncRoleNone},
        {"RT_PIC_KV", false, SyncRoleNone},
        {"RT_VideoRecording", false, SyncRoleNone},
        {"RT_VisibleClickPlayPage", false, SyncRoleNone},
    };
    return table;
}
