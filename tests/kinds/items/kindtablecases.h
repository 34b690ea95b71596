#pragma once
// What every kind answered before the kind descriptors, taken from the tables and masks of kinds
// as they stood: the two name tables, the typeFlags switch, the icon and thumbnail tables, the
// launcher's entrance icons and tile colours, and the masks (each by its flag's name).
namespace kindtable {

struct KindCase {
    int bit;
    const char *libraryName;
    const char *itemName; // null: the item name table has no row for the bit
    int typeFlags;
    const char *icon;
    const char *thumbnail;
    const char *entranceIcon;
    const char *tileColour;
    const char *masks; // the flags the kind's bit stood in, separated by spaces
};

// bit, library name, item name, typeFlags, icon, thumbnail, entrance icon, tile colour, masks
inline const KindCase Cases[] = {
    {0x0, "", u8"无效文件", 0, u8":/mediaitem/Resources/mediaItem/icon_sunhuaiwenjian.png", u8"icon_sunhuaiwenjian.png", "", "", ""},
    {0x1, u8"视频", u8"视频文件", 235, "", "", "", "", "fileBased showsFps carriesSound inMediaLibrary reprobedFromDisk batchDrop projectCover planSound pictureModeStill plainFile fileReplaceable librarySettings hasFileLocation aspectChoice listShowsLoading progressWide progressSeekable"},
    {0x2, u8"音频", u8"音频文件", 40, u8":/mediaitem/Resources/mediaItem/icon_mp3_bokong.png", u8"icon_mp3_bokong.png", "", "", "fileBased carriesSound inMediaLibrary reprobedFromDisk planSound plainFile fileReplaceable hasFileLocation listShowsLoading listPlainThumb progressSeekable"},
    {0x4, u8"图片", u8"图片文件", 75, "", "", "", "", "fileBased noNaturalEnd inMediaLibrary noDuration batchDrop projectCover plainFile fileReplaceable hasFileLocation aspectChoice noSoundOutput listShowsLoading progressWide"},
    {0x8, u8"截屏", u8"截屏", 195, u8":/mediaitem/Resources/mediaItem/icon_jietusucaida.png", u8"icon_jietusucaida.png", "", "", "noNaturalEnd inMediaLibrary batchDrop pictureModeStill librarySettings aspectChoice"},
    {0x10, u8"字幕", u8"字幕文件", 260, u8":/mediaitem/Resources/mediaItem/icon_txt_bokong.png", u8"icon_txt_bokong.png", "", "", "overlay keepsAspect noVideoInfo noNaturalEnd inMediaLibrary noDuration libraryEdit libraryEditEntry aspectChoice noSoundOutput"},
    {0x20, u8"采集卡", u8"采集设备", 227, u8":/mediaitem/Resources/mediaItem/icon_caijika_bokong.png", u8"icon_caijika_bokong.png", "", "", "keepsSoundOpen showsFps carriesSound noNaturalEnd inMediaLibrary batchDrop pictureModeStill librarySettings keepOpenChoice liveSource aspectChoice listPlainThumb"},
    {0x40, u8"PPT", u8"PPT文件", 83, u8":/mediaitem/Resources/mediaItem/icon_ppt_bokong.png", u8"icon_ppt_bokong.png", "", "", "noVideoInfo fileBased document noNaturalEnd inMediaLibrary noDuration batchDrop officePages pictureModeStill plainFile fileReplaceable librarySettings hasFileLocation aspectChoice"},
    {0x80, u8"网络文件", u8"网络资源", 227, u8":/mediaitem/Resources/mediaItem/icon_webvideo_bokong.png", u8"icon_webvideo_bokong.png", "", "", "showsFps carriesSound noNaturalEnd inMediaLibrary batchDrop planSound pictureModeStill liveSource aspectChoice"},
    {0x100, u8"子节目", u8"节目", 0, u8":/mediaitem/Resources/mediaItem/icon_zijiemu_bokong.png", "", "", "", "inMediaLibrary aspectChoice"},
    {0x200, u8"显示器", u8"显示器", 0, "", "", "", "", "inMediaLibrary aspectChoice"},
    {0x400, u8"播放列表", u8"播放列表", 235, u8":/mediaitem/Resources/mediaItem/icon_bofangliebiaoda.png", "", "", "", "noThumbnail showsFps carriesSound planSound pictureModeStill libraryEditEntry aspectChoice progressWide progressSeekable"},
    {0x800, u8"时钟", u8"数字时钟", 260, u8":/mediaitem/Resources/mediaItem/icon_clockda2.png", u8"icon_clockda2.png", u8":/mediaitem/Resources/mediaItem/icon_clock2.png", u8"#76bcb1", "overlay keepsAspect noNaturalEnd inMediaLibrary noDuration libraryEdit libraryEditEntry aspectChoice noSoundOutput"},
    {0x1000, u8"网页", u8"浏览器", 195, "", u8"icon_webset.png", "", "", "noVideoInfo noNaturalEnd inMediaLibrary noDuration batchDrop projectCover planSound pictureModeStill librarySettings aspectChoice progressWide"},
    {0x2000, u8"WORD", u8"word文件", 83, u8":/mediaitem/Resources/mediaItem/icon_ppt_bokong.png", u8"icon_ppt_bokong.png", "", "", "noVideoInfo fileBased document noNaturalEnd inMediaLibrary noDuration batchDrop officePages pictureModeStill plainFile fileReplaceable librarySettings hasFileLocation aspectChoice"},
    {0x4000, u8"PDF", u8"PDF文件", 83, u8":/mediaitem/Resources/mediaItem/icon_ppt_bokong.png", u8"icon_ppt_bokong.png", "", "", "noVideoInfo fileBased document inMediaLibrary noDuration plainFile librarySettings hasFileLocation aspectChoice"},
    {0x8000, u8"EXCEL", u8"excel文件", 83, u8":/mediaitem/Resources/mediaItem/icon_ppt_bokong.png", u8"icon_ppt_bokong.png", "", "", "noVideoInfo fileBased document noNaturalEnd inMediaLibrary noDuration batchDrop officePages pictureModeStill plainFile fileReplaceable librarySettings hasFileLocation aspectChoice"},
    {0x10000, "", u8"资源快捷入口", 0, "", "", "", "", "initAtOnce noDuration undeletable hasFileLocation aspectChoice"},
    {0x20000, u8"预案", u8"播放预案", 0, u8":/mediaitem/Resources/mediaItem/icon_zijiemu_bokong.png", "", "", "", "noThumbnail aspectChoice"},
    {0x40000, u8"倒计时", u8"倒计时", 260, u8":/mediaitem/Resources/mediaItem/icon_countdownda.png", u8"icon_countdownda.png", u8":/mediaitem/Resources/mediaItem/icon_countdown.png", "", "overlay keepsAspect noNaturalEnd inMediaLibrary noDuration libraryEdit libraryEditEntry aspectChoice noSoundOutput"},
    {0x80000, u8"表格", u8"小表格", 263, u8":/mediaitem/Resources/mediaItem/icon_tableda.png", u8"icon_tableda.png", "", "", "overlay keepsAspect noVideoInfo noNaturalEnd inMediaLibrary noDuration libraryEdit batchDrop libraryEditEntry aspectChoice noSoundOutput"},
    {0x100000, u8"天气", u8"天气", 260, u8":/mediaitem/Resources/mediaItem/icon_weatherda.png", u8"icon_weatherda.png", u8":/mediaitem/Resources/mediaItem/icon_weather.png", "", "overlay keepsAspect noNaturalEnd inMediaLibrary noDuration libraryEdit libraryEditEntry aspectChoice noSoundOutput"},
    {0x200000, u8"模拟时钟", u8"模拟时钟", 260, u8":/mediaitem/Resources/mediaItem/icon_clockda.png", u8"icon_clockda.png", u8":/mediaitem/Resources/mediaItem/icon_clock.png", "", "overlay keepsAspect noNaturalEnd inMediaLibrary noDuration libraryEdit libraryEditEntry aspectChoice noSoundOutput"},
    {0x400000, u8"正计时", u8"正计时", 260, u8":/mediaitem/Resources/mediaItem/icon_countdownda2.png", u8"icon_countdownda2.png", u8":/mediaitem/Resources/mediaItem/icon_countdown2.png", "", "overlay keepsAspect noNaturalEnd inMediaLibrary noDuration libraryEdit libraryEditEntry aspectChoice noSoundOutput"},
    {0x800000, u8"NDI", nullptr, 203, u8":/mediaitem/Resources/mediaItem/iconToolsNDIB.png", u8"iconToolsNDIB.png", "", "", "keepsSoundOpen showsFps noNaturalEnd inMediaLibrary batchDrop pictureModeStill keepOpenChoice liveSource aspectChoice listShowsLoading listPlainThumb"},
    {0x1000000, u8"抽奖", u8"抽奖", 260, u8":/mediaitem/Resources/mediaItem/icon_tools_choujiang.png", u8"icon_tools_choujiang.png", u8":/mediaitem/Resources/mediaItem/icon_goods.png", "", "overlay noSharedCoreReplace noNaturalEnd noDuration libraryEdit libraryEditEntry noSoundOutput"},
    {0x2000000, "", nullptr, 0, "", "", "", "", "initAtOnce noDuration undeletable aspectChoice"},
    {0x4000000, "", "", 67, u8":/mediaitem/Resources/mediaItem/icon_pingmu.png", u8"icon_pingmu.png", "", "", "showsFps aspectChoice"},
    {0x8000000, u8"幻彩字", u8"幻彩字", 260, u8":/mediaitem/Resources/mediaItem/icon_huancaizi.png", u8"icon_huancaizi.png", u8":/mediaitem/Resources/mediaItem/icon_huancaizi.png", u8"#4a6e6e", "overlay keepsAspect noVideoInfo noNaturalEnd noDuration libraryEdit libraryEditEntry aspectChoice noSoundOutput"},
    {0x10000000, u8"序列帧", u8"序列帧", 195, "", "", "", "", "noVideoInfo fileBased initAtOnce showsFps noSharedCoreReplace noDuration batchDrop pictureModeStill librarySettings hasFileLocation aspectChoice noSoundOutput progressWide progressSeekable"},
    {0x20000000, u8"箱体图", u8"箱体图", 263, u8":/mediaitem/Resources/mediaItem/icon_boxBodyB.png", u8"icon_boxBodyB.png", u8":/mediaitem/Resources/mediaItem/icon_boxBodyS.png", "", "overlay noNaturalEnd noDuration libraryEdit batchDrop libraryEditEntry aspectChoice noSoundOutput"},
    {0x40000000, u8"Spout", nullptr, 203, u8":/mediaitem/Resources/mediaItem/icon_SpoutNormalB.png", u8"icon_SpoutNormalB.png", "", "", "showsFps noNaturalEnd batchDrop pictureModeStill keepOpenChoice aspectChoice"},
};

} // namespace kindtable
