#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QProcess>
#include <QSlider>

#include "base/common/zsystemutils.h"
#include "actions/media/cmdcancelimageoptimize.h"
#include "actions/media/cmdoptimizeallimage.h"
#include "actions/media/cmdsetimageautooptimize.h"
#include "base/toolkit/widgets/zbuttongroup.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmenucommands.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zgroupnaviwidget.h"
#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "surfaces/shell/menus/zmenurows.h"
#include "surfaces/mediapanels/zmediamenurows.h"
#include "base/core/zmessages.h"
#include "surfaces/dialogs/media/zpictureopt.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "surfaces/mediapanels/ztabnaviwidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {

const QString PicturePath = QStringLiteral(":/mediaitem/Resources/mediaItem/");
const QString NaviPicturePath = QStringLiteral(":/groupnavi/Resources/GroupNavi/");

bool accepted(quint64 types, quint64 mask)
{
    return (types & mask) != 0;
}

} // namespace

void ZMediaLibWidget::initButtons()
{
    const auto navi = [](const char *name) { return NaviPicturePath + QLatin1String(name); };
    addFilterButton(AllTypes, navi("btn_quanbu2_dis_nor_hot_press.png"), navi("btn_quanbu_dis_nor_hot_press.png"), tr("全部"));
    addFilterButton(MT_Video, navi("btn_shipin2_dis_nor_hot_press.png"), navi("btn_shipin_dis_nor_hot_press.png"), tr("视频"));
    addFilterButton(MT_Audio, navi("btn_yingyue2_dis_nor_hot_press.png"), navi("btn_yingyue_dis_nor_hot_press.png"), tr("音频"));
    addFilterButton(MT_Picture, navi("btn_tupian2_dis_nor_hot_press.png"), navi("btn_tupian_dis_nor_hot_press.png"), tr("图片"));
    addFilterButton(MT_Subtitle, navi("btn_wenben2_dis_nor_hot_press.png"), navi("btn_wenben_dis_nor_hot_press.png"), tr("字幕"));
    addFilterButton(MT_ScreenCapture, navi("btn_jiepingsucai2_dis_nor_hot_press.png"), navi("btn_jiepingsucai_dis_nor_hot_press.png"),
                    tr("截屏"));
    addFilterButton(quint32(ZMediaKinds::kindsWith(ZMediaKindInfo::Document)), navi("btn_office2_dis_nor_hot_press.png"),
                    navi("btn_office_dis_nor_hot_press.png"), QStringLiteral("Office"));
    addFilterButton(MT_NetworkStream, navi("btn_wangluo2_dis_nor_hot_press.png"), navi("btn_wangluo_dis_nor_hot_press.png"), tr("网络媒体"));
    addFilterButton(MT_WebPage, navi("btn_browser2_dis_nor_hot_press.png"), navi("btn_browser_dis_nor_hot_press.png"), tr("网站"));
    addFilterButton(MT_CaptureCard, navi("btn_caijika2_dis_nor_hot_press.png"), navi("btn_caijika_dis_nor_hot_press.png"), tr("采集设备"));
    m_filterWidget->setClickCallback(&ZMediaLibWidget::FilterGroupCallback, this);

    auto *add = new ZUILIB::ZToolButton(m_addAndDelete);
    add->setFixedSize(34, 34);
    add->setProperty("buttonID", 11);
    ZUILIB::setButtonImageFile(add, QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_wenjianjia_dis_nor_hot_press.png"));
    add->setToolTip(tr("添加素材"));
    m_addAndDelete->addButton(add);
    auto *remove = new ZUILIB::ZToolButton(m_addAndDelete);
    remove->setFixedSize(24, 24);
    remove->setProperty("buttonID", 12);
    ZUILIB::setButtonImageFile(remove, QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_shanchu_dis_nor_hot_press.png"));
    remove->setToolTip(tr("删除素材"));
    m_addAndDelete->addButton(remove);
    m_addAndDelete->setClickCallback(&ZMediaLibWidget::CtrlGroupCallback, this);

    ZUILIB::setCheckedImageFiles(m_picStateBtn, PicturePath + "btn_zidongyouhua_dis_nor_hot_pre.png",
                                 PicturePath + "btn_selzidongyouhua_dis_nor_hot_pre.png");
    m_picStateBtn->setChecked(ZConfiger::instance()->getConfigBool(QStringLiteral("ImageOptimize")));
    m_picStateBtn->setToolTip(tr("自动优化"));
    ZUILIB::setButtonImageFile(m_picDealBtn, PicturePath + "btn_youhua_dis_nor_hot_pre.png");
    m_picDealBtn->setToolTip(tr("优化图片"));
    ZUILIB::setButtonImageFile(m_picCancelBtn, PicturePath + "btn_quxiaoyouhua_dis_nor_hot_pre.png");
    m_picCancelBtn->setToolTip(tr("取消优化"));
    ZUILIB::setButtonImageFile(m_btnAssistant, PicturePath + "btn_zhuanma_dis_nor_hot_pre.png");
    m_btnAssistant->setToolTip(tr("转码助手"));
    connect(m_picStateBtn, &QAbstractButton::clicked, this, &ZMediaLibWidget::onPicOptStateClicked);
    connect(m_picDealBtn, &QAbstractButton::clicked, this, &ZMediaLibWidget::onPicOptOKClicked);
    connect(m_picCancelBtn, &QAbstractButton::clicked, this, &ZMediaLibWidget::onPicOptCancelClicked);
    connect(m_btnAssistant, &QAbstractButton::clicked, this, [] { startAssistant(); });
}

void ZMediaLibWidget::initShortcut()
{
    ZShortCutHandler *handler = ZShortCutManager::instance()->createHandler(this);
    if (!handler)
        return;
    // The keys of the item menu's entries, as their rows show them
    const auto key = [](int id) { return QString::fromLatin1(zmediamenus::keyOf(id)); };
    handler->registerShortCut(key(ZMenuId::RenameMedia), QKeySequence(key(ZMenuId::RenameMedia)), [this] {
        ZMediaContainerBase *view = currentContainer();
        if (!view)
            return;
        view->closeContextMenu();
        if (ZMediaDisplayWidget *first = view->firstSelectedWidget())
            first->menuExec(ZMenuId::RenameMedia);
    });
    handler->registerShortCut(key(ZMenuId::DeleteMedia), QKeySequence(key(ZMenuId::DeleteMedia)), [this] {
        ZMediaContainerBase *view = currentContainer();
        if (!view)
            return;
        view->closeContextMenu();
        ZMediaGroup *group = view->group();
        if (!group || !(group->groupType() & ~0x50))
            return;
        if (ZMediaDisplayWidget *first = view->firstSelectedWidget())
            first->menuExec(ZMenuId::DeleteMedia);
    });
    m_shortcutHandler = handler;
    registerAddKey();
}

void ZMediaLibWidget::registerAddKey()
{
    if (!m_shortcutHandler)
        return;
    const QString key = QString::fromLatin1(zmediamenus::keyOf(ZMenuId::AddLocalMedia));
    m_shortcutHandler->unregisterShortCut(key);
    // Wherever the title bar's menu shows it (the canvas or the timeline has the keys) on the panel
    // of the groups that take files; the pre-plan panel's library keeps it to itself, or the two
    // would make the key ambiguous
    const bool windowWide = m_acceptGroupTypes & (1 | 32);
    m_shortcutHandler->registerShortCut(key, QKeySequence(key), [this] { menufun_addFileMedia(); }, windowWide, true);
}

void ZMediaLibWidget::setAcceptGroupType(quint64 types)
{
    m_acceptGroupTypes = types;
    registerAddKey();
}

bool ZMediaLibWidget::menuChecked(int id)
{
    return zmediamenus::ticked(menuRows(), id);
}

namespace {

// The group type of the group the media library panel shows (not the pre-plan panel's current
// group); -1 without one.
int shownGroupType()
{
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *group = media ? media->currentLibGroup() : nullptr;
    return group ? group->groupType() : -1;
}

bool takesFiles()
{
    const int type = shownGroupType();
    return type >= 0 && !(type == 2 || type == 4 || type == 8 || type == 16 || type == 64);
}

bool mainKVCurrent()
{
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *current = media ? media->currentGroup() : nullptr;
    return current && current->isKVGroup();
}

} // namespace

bool ZMediaLibWidget::declareMenuEntries()
{
    using Entry = ZMenuEntry;
    const int media = ZMenuId::MediaMenu;
    // Every library and canvas takes the ids it knows. The keys shown belong to the panels' own key
    // tables: Ctrl+I to the library that takes files, Ctrl+D and Shift+D to the canvas.
    const auto fromRow = [media](const ZMenuRow &row) {
        Entry entry = Entry::message(media, row.id, row.text).withPicture(row.icon);
        return row.shortcut && *row.shortcut ? entry.shortcutBoundElsewhere(row.shortcut) : entry;
    };
    std::vector<Entry> rows;
    for (const ZMediaAddingEntry &adding : zmediamenus::addingEntries()) {
        const ZMenuRow row = {-1, adding.id, 1, adding.text, adding.key, adding.picture, false};
        rows.push_back(fromRow(row).enabledWhen(adding.id == ZMenuId::AddPlaylist ? [] {
            return shownGroupType() == ZMediaManager::PlaylistGroupType;
        } : Entry::Rule(takesFiles)));
    }
    rows.push_back(Entry::separator(media));
    // The main-KV group names its save and update its own way
    ZMenuRow kv[2], plan[2];
    saveAsPrePlanRows(true, kv);
    saveAsPrePlanRows(false, plan);
    rows.push_back(fromRow(kv[0]).shownWhen(mainKVCurrent));
    rows.push_back(fromRow(plan[0]).shownWhen([] { return !mainKVCurrent(); }));
    const char *const kvText = kv[1].text, *const planText = plan[1].text;
    rows.push_back(fromRow(plan[1]).withText([kvText, planText] {
        return QCoreApplication::translate("ZMenuManager", mainKVCurrent() ? kvText : planText);
    }));
    rows.push_back(Entry::separator(media));
    rows.push_back(Entry::message(media, ZMenuId::ImportFolder, "导入文件夹")
                       .withPicture(":/menu/Resources/menu/icon_daoru.png").enabledWhen(takesFiles));
    rows.push_back(Entry::message(media, ZMenuId::NewFolder, "新建文件夹")
                       .withPicture(":/menu/Resources/menu/icon_tianjiawenjianjia.png").enabledWhen(takesFiles));
    return ZMenuCommands::declare(nullptr, rows);
}

ZMediaMenuPanel ZMediaLibWidget::menuPanel()
{
    using Widget = ZMediaLibWidget;
    using Run = ZMediaMenuPanel::Run;
    QPointer<Widget> self(this);
    ZMediaMenuPanel panel;
    // Each entry runs the library's own function; nothing once the library is gone
    const auto own = [self](std::function<void(Widget &)> step) -> Run {
        return [self, step] {
            if (self)
                step(*self);
        };
    };
    // The rules go by the type of the library's current group; hidden without one
    const auto typeIs = [self](std::function<bool(int)> rule) -> ZMediaMenuPanel::Rule {
        return [self, rule] { return self && self->m_currentGroup && rule(self->m_currentGroup->groupType()); };
    };
    const auto files = typeIs([](int type) { return type != 2 && type != 4 && type != 16 && type != 64; });
    const auto prePlans = typeIs([](int type) { return type == 8; });
    const auto entry = [&panel, files](int id, Run run) -> auto & { return panel.offer(id, std::move(run)).shownWhen(files); };
    // An adding entry adds only media of the kinds the library takes
    const auto adding = [own](quint64 kinds, bool (Widget::*add)()) {
        return own([kinds, add](Widget &library) {
            if (accepted(library.m_acceptMediaTypes, kinds))
                (library.*add)();
        });
    };
    entry(ZMenuId::AddLocalMedia, adding(MT_Video | MT_Audio | MT_Picture, &Widget::menufun_addFileMedia));
    entry(ZMenuId::AddSubtitle, adding(MT_Subtitle, &Widget::menufun_addSubtitleMedia));
    entry(ZMenuId::AddScreenShot, own([](Widget &library) {
              if (accepted(library.m_acceptMediaTypes, MT_ScreenCapture))
                  library.menufun_addScreenShoot(-1, QString(), QString(), true);
          }));
    // Capture cards and NDI sources: the kinds that keep their sound open
    entry(ZMenuId::AddCapture, adding(quint64(ZMediaKinds::kindsWith(ZMediaKindInfo::KeepsSoundOpen)),
                                      &Widget::menufun_addCaptureMedia));
    entry(ZMenuId::AddNetworkMedia, adding(MT_NetworkStream, &Widget::menufun_addHttpFile));
    entry(ZMenuId::AddOffice, adding(quint64(ZMediaKinds::kindsWith(ZMediaKindInfo::Document)), &Widget::menufun_addOfficeMedia));
    entry(ZMenuId::AddNdiScreen, adding(MT_NDI, &Widget::menufun_addNDIFile));
    entry(ZMenuId::AddPlaylist, adding(MT_Playlist, &Widget::menufun_addPlayList)).shownWhen(typeIs([](int type) {
        return type == 2;
    }));
    entry(ZMenuId::AddWebsite, adding(MT_WebPage, &Widget::menufun_addBrowser));
    entry(ZMenuId::AddFrameSequence, adding(MT_ImageSequence, &Widget::menufun_addSOFrames));
    entry(ZMenuId::AddSpout, adding(MT_Spout, &Widget::menufun_addSpoutFile));
    entry(ZMenuId::ImportFolder, own([](Widget &library) { library.menufun_addFolder(); }));
    entry(ZMenuId::NewFolder, own([](Widget &library) { library.menufun_addSubTreeNode(); }));
    entry(ZMenuId::NewSubFolder, own([](Widget &library) { library.menufun_addSubTreeNode(); }));
    entry(ZMenuId::InsertFolder, own([](Widget &library) { library.menufun_insertTreeNode(); }));
    entry(ZMenuId::ReplaceMedia, own([](Widget &library) { library.menufun_replaceMedia(); }));
    entry(ZMenuId::ClearUsedMarks, own([](Widget &library) { library.clearUsedMarks(); })).shownWhen(prePlans);
    entry(ZMenuId::PreplanGroupShow, own([](Widget &library) { library.togglePreplanGroupShow(); })).tickedWhen([] {
        return ZConfiger::instance()->getConfigBool(QStringLiteral("PreplanGroupShow"));
    });
    entry(ZMenuId::SizeMenu, {}).shownWhen(prePlans);
    for (int size = 0; size < 3; ++size)
        entry(zmediamenus::sizeEntry(size), own([size](Widget &library) { library.setThumbSize(size); })).tickedWhen([size] {
            return ZConfiger::instance()->getConfigInt(QStringLiteral("MediaThumbSize")) == size;
        });
    return panel;
}

std::vector<ZMenuEntry> ZMediaLibWidget::menuRows()
{
    using Entry = ZMenuEntry;
    using Widget = ZMediaLibWidget;
    const ZMediaMenuPanel panel = menuPanel();
    // The add-media menu's, then the library's entries of the item menu (the item widgets hand
    // them on by id)
    std::vector<Entry> rows = zmediamenus::addMediaRows(panel);
    for (const Entry &row : zmediamenus::mediaItemRows(panel))
        rows.push_back(row);
    // The group list's entries and the PDF, run by id only
    QPointer<Widget> self(this);
    const auto byId = [self](int id, bool (Widget::*run)()) {
        return Entry::action(0, id, "", [self, run] {
            if (self)
                (self.data()->*run)();
        });
    };
    rows.push_back(byId(ZMenuId::AddGroup, &Widget::menufun_addGroup));
    rows.push_back(byId(ZMenuId::DeleteGroup, &Widget::menufun_deleteGroup));
    rows.push_back(byId(ZMenuId::RenameGroup, &Widget::menufun_renameGroup));
    rows.push_back(Entry::action(0, ZMenuId::AddPdf, "", [self] {
        if (self && accepted(self->m_acceptMediaTypes, MT_PDF))
            self->menufun_addPDF();
    }));
    return rows;
}

bool ZMediaLibWidget::menuExec(int id)
{
    ZMenuCommands::runRow(menuRows(), id);
    return true;
}

void ZMediaLibWidget::clearUsedMarks()
{
    if (m_currentGroup && (m_currentGroup->groupType() & 8)
        && ZTipDlg::warning(this, tr("清除已使用标记"), tr("确认清除所有预案的已使用标记?"),
                            ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No), ZFrameDialog::Yes)
               == ZFrameDialog::Yes)
        ZMediaManager::instance()->clearPrePlanUsedMarks();
}

void ZMediaLibWidget::togglePreplanGroupShow()
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("PreplanGroupShow"), !config->getConfigBool(QStringLiteral("PreplanGroupShow")));
    zmsg::post<ZMsg::PreplanGroupShowChanged>(nullptr, true);
}

void ZMediaLibWidget::setThumbSize(int value)
{
    if (m_frame9->isVisibleTo(this))
        applyThumbSize(value);
}

void ZMediaLibWidget::applyThumbSize(int value)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("MediaThumbSize"), value);
    const QSize size = getThumbItemSize();
    m_thumbItemSize = size;
    for (ZTabContainerWidget *page : qAsConst(m_pages))
        page->setThumbItemSize(size.width(), size.height());
    updateMediaThumbSizeSlider(value);
    m_btnAdd->setEnabled(value != 2);
    m_btnSub->setEnabled(value != 0);
}

void ZMediaLibWidget::showAddMenu(const QPoint &at)
{
    ZDynamicMenu *menu = zmediamenus::addMediaMenu(menuPanel());
    // A menu of one entry is not worth opening
    int entries = 0;
    for (int id : menu->ids()) {
        if (id != menu->menuId() && menu->item(id) && menu->item(id)->isAction)
            ++entries;
    }
    if (entries >= 2)
        menu->showAt(at);
    delete menu;
}

void ZMediaLibWidget::ctrlBtnClickFun(int id)
{
    if (id == 11) {
        const QPoint bottom = m_addAndDelete->mapToGlobal(QPoint(0, m_addAndDelete->height()));
        showAddMenu(QPoint(QCursor::pos().x(), bottom.y()));
    } else if (id == 12) {
        ZMediaContainerBase *view = currentContainer();
        ZMediaDisplayWidget *first = view ? view->firstSelectedWidget() : nullptr;
        if (!first)
            ZTipDlg::information(this, tr("删除"), tr("当前无选中素材！"), ZFrameDialog::Ok);
        else
            first->menuExec(ZMenuId::DeleteMedia);
    }
}

void ZMediaLibWidget::onAddMediaClickedSlot()
{
    const QPoint corner = mapToGlobal(m_tabNavi->geometry().bottomRight());
    showAddMenu(QPoint(QCursor::pos().x(), corner.y()));
}

bool ZMediaLibWidget::askPictureSize(const QString &title, int &width, int &height)
{
    auto *content = new ZPictureOpt(this);
    ZFrameDialog dialog(title, content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                        this, false);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return false;
    int size[2] = {0, 0};
    dialog.getResult(size);
    width = size[0];
    height = size[1];
    return true;
}

void ZMediaLibWidget::onPicOptStateClicked()
{
    if (!m_picStateBtn->isChecked()) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetImageAutoOptimize(false, 1920, 1080)));
        return;
    }
    int width = 0;
    int height = 0;
    if (!askPictureSize(tr("启动图片优化"), width, height)) {
        m_picStateBtn->setChecked(false);
        return;
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetImageAutoOptimize(true, width, height)));
}

void ZMediaLibWidget::onPicOptOKClicked()
{
    int width = 0;
    int height = 0;
    if (askPictureSize(tr("启动图片优化"), width, height))
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OptimizeAllImage(width, height)));
}

void ZMediaLibWidget::onPicOptCancelClicked()
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::CancelImageOptimize()));
}

bool ZMediaLibWidget::startAssistant()
{
    const QFileInfo program(assistantProgram());
    if (!program.isFile() || !program.isExecutable())
        return false;
    return QProcess::startDetached(program.absoluteFilePath(), QStringList());
}
