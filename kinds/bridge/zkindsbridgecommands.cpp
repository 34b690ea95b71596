// Registers the factories of the office and web page commands by type id; called from the area's init.
#include "kinds/bridge/zkindsbridgeinit.h"

#include "base/core/zcommandfactory.h"
#include "kinds/bridge/browser/cmdaddwebbrowser.h"
#include "kinds/bridge/browser/cmdbrowsersetting.h"
#include "kinds/bridge/excel/cmdexcelsetting.h"
#include "kinds/bridge/cmdofficechangepage.h"
#include "kinds/bridge/cmdofficeplaypause.h"
#include "kinds/bridge/cmdofficeprevnext.h"
#include "kinds/bridge/ppt/cmdpptsetting.h"
#include "kinds/bridge/word/cmdwordsetting.h"

void registerBridgeCommands()
{
    ZCMD::registerCommandClass<CmdImpl::Media::AddWebBrowser>(CmdImpl::Media::AddWebBrowser::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::BrowserSetting>(CmdImpl::Media::BrowserSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::ExcelSetting>(CmdImpl::Media::ExcelSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::OfficeChanagePage>(CmdImpl::Media::OfficeChanagePage::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::OfficePlayPause>(CmdImpl::Media::OfficePlayPause::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::OfficePrevNext>(CmdImpl::Media::OfficePrevNext::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::PptSetting>(CmdImpl::Media::PptSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::WordSetting>(CmdImpl::Media::WordSetting::TypeId);
}
