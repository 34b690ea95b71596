#pragma once

#include <QAbstractItemView>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <any>
#include <functional>

#include "base/core/zglobal.h"
#include "base/core/zmessages.h"
#include "surfaces/mediapanels/zmediamenurows.h"

class QFrame;
class QLabel;
class QSlider;
class QStackedWidget;
class ZButtonGroup;
class ZGroupNaviWidget;
class ZMediaContainerBase;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaNode;
class ZShortCutHandler;
class ZSubGroupWidget;
class ZTabContainerWidget;
class ZTabNaviWidget;
namespace ZUILIB {
class ZToolButton;
}

// The media library panel: one page per accepted top-level media group, chosen in the group
// navigation (catalogue mode 0) or on the tab bar (mode 1), with the media-type filter, the view
// and size buttons, the add-media menu, the group operations and the picture-optimisation bar.
// It follows the library through the message engine. Main thread only.
class ZV_EXPORT ZMediaLibWidget : public QWidget
{
    Q_OBJECT

public:
    enum CatalogMode { NaviList = 0, TabBar = 1 };
    // Show modes of a page: 1 list view, 2 thumbnail view.
    enum { ListMode = 1, ThumbMode = 2 };
    static constexpr quint32 AllTypes = 0x80000000u;

    explicit ZMediaLibWidget(QWidget *parent = nullptr);
    ~ZMediaLibWidget() override;

    // Configuration by the owner.
    void setCatalogMode(CatalogMode mode);
    CatalogMode catalogMode() const { return m_catalogMode; }
    void setCatalogNaviVisible(bool visible);
    // Ctrl+I (local files) acts window-wide only on a panel whose groups take them (media, 32)
    void setAcceptGroupType(quint64 types);
    quint64 acceptGroupTypes() const { return m_acceptGroupTypes; }
    void setAcceptMediaTypes(quint64 types) { m_acceptMediaTypes = types; }
    quint64 acceptMediaTypes() const { return m_acceptMediaTypes; }
    void setThumbViewSliderVisible(bool visible);
    void setListThumbCanChanged(bool visible);
    void setModeEnabled(bool visible);
    void setSubModel(bool on);
    void setThumbItemSize(int width, int height);
    QSize thumbItemSize() const { return m_thumbItemSize; }
    void setGroupViewMode(int groupType, int showMode) { m_viewModes[groupType] = showMode; }
    // 2 for a group type without entry.
    int groupViewMode(int groupType) const { return m_viewModes.value(groupType, ThumbMode); }
    // The tile size of the setting MediaThumbSize: 109 x 88, 138 x 112 or 185 x 150.
    static QSize getThumbItemSize();
    int getPreferredWidth(int count) const;
    int getPreferredHeight(int count) const;
    int getAdapterHeight(const int &height) const;

    // Pages.
    ZTabContainerWidget *addTabContainer(ZMediaGroup *group);
    void removeTabContainer(ZMediaGroup *group);
    // The page of exactly this group, or null.
    ZTabContainerWidget *getTabContainer(ZMediaGroup *group) const;
    ZTabContainerWidget *getTabContainerWidget(ZMediaGroup *group) const { return getTabContainer(group); }
    // The view of the mode on the page of the group's top-level group; null without page.
    ZMediaContainerBase *getMediaContainerBase(ZMediaGroup *group, int showMode) const;
    void setCurrentTabContainer(ZMediaGroup *group);
    void switchViewMode(ZMediaGroup *group, int showMode);
    ZMediaContainerBase *currentContainer() const;
    ZTabContainerWidget *currentTabContainer() const;
    ZMediaGroup *currentGroup() const { return m_currentGroup; }
    QString currentGroupName() const;
    bool isPlayListGroup() const;
    quint32 filterMask() const { return m_filterMask; }
    void updateMediaThumbSizeSlider(int value);
    int getShowMode(ZMediaGroup *) const { return 0; }

    // The folder's entries matching the filters (name order, case ignored), then each
    // sub-folder's list in name order, depth first. Each folder is visited once by its canonical
    // path, so links that loop end. Empty for an empty path.
    static QList<QFileInfo> getFileList(const QString &folder, const QStringList &filters);
    // Appends the absolute path of every entry of getFileList to out.
    static void resolverDir(const QString &folder, const QStringList &filters, QStringList &out);

    // Adding media (each answers as its menu entry documents; commands are queued).
    bool menufun_addFileMedia();
    bool menufun_addSubtitleMedia();
    bool menufun_addScreenShoot(int screen, const QString &name, const QString &region, bool fullScreen);
    bool menufun_addCaptureMedia();
    bool menufun_addHttpFile();
    bool menufun_addOfficeMedia();
    bool menufun_addFolder();
    bool menufun_addNDIFile();
    bool menufun_addGroup();
    bool menufun_deleteGroup();
    bool menufun_renameGroup();
    bool menufun_addPlayList();
    bool menufun_addBrowser();
    bool menufun_addSOFrames();
    bool menufun_addPDF();
    bool menufun_addSubTreeNode();
    bool menufun_insertTreeNode();
    bool menufun_replaceMedia();
    bool menufun_addSpoutFile();
    bool menufun_addSubGroup() { return false; }
    bool menufun_addProgramMedia() { return true; }
    bool menufun_setGroupColor() { return true; }

    // The name filter of the chooser of local media: all, video, audio, picture, all files.
    static QString mediaFileFilter();
    static QString officeFileFilter();
    // The chooser used by the add operations: (title, folder, filter, mode) -> chosen paths.
    // Mode 0 several existing files, 1 one folder. Replaceable so a caller can answer it.
    using FileChooser = std::function<QStringList(QWidget *, const QString &, const QString &, const QString &, int)>;
    static void setFileChooser(const FileChooser &chooser);
    // The capture-card item of the library that already stands for the device text of the
    // capture dialog ("kind***path***name"), or null.
    static ZMediaItemBase *knownCaptureItem(const QString &deviceText);
    // Starts the transcoding assistant when its program exists; false otherwise.
    static bool startAssistant();
    // The media menu's entries of the title bar, run by every library and canvas; once a process.
    static bool declareMenuEntries();

public slots:
    // Whether an entry is ticked, as the library's rows say (the views' menus ask it).
    bool menuChecked(int id);
    // Every row the library runs: its add-media menu's, its entries of the item menu, and the group
    // list's entries, which reach it by id.
    std::vector<ZMenuEntry> menuRows();
    // Runs the library's row of the id (the title bar's entries by message 1005, the views' and the
    // group list's entries handed on by id); always true.
    bool menuExec(int id);

    void onSwitchTab(int index);
    void onSwitchTab(ZMediaGroup *group);
    void onSwitchViewMode();
    void onAddGroupClicked() { menufun_addGroup(); }
    void onAddMediaClickedSlot();
    void onPicOptStateClicked();
    void onPicOptOKClicked();
    void onPicOptCancelClicked();
    void onLayoutSizeAdd();
    void onLayoutSizeSub();
    void onSliderValueChanged(int value);
    void filterBtnClickFun(int id);
    void ctrlBtnClickFun(int id);
    static void FilterGroupCallback(int id, void *owner);
    static void CtrlGroupCallback(int id, void *owner);
    void initShortcut();
    void registerAddKey();
    void updateKVPic();
    void onSwitchSubTab(int) {}
    void onAddSubGroupClicked() {}
    void onGroupOrderChanged(int, int) {}
    void clearContainer() {}
    void switchZetaMode(bool) {}
    void updateSubGroupListView(ZMediaGroup *) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    void buildForm();
    void initButtons();
    // A type filter button of the two pictures (full resource names).
    void addFilterButton(quint32 id, const QString &checked, const QString &unchecked, const QString &tip);
    void addTabForMediaGroup(ZMediaGroup *group);
    void removeTabForDeletedGroup(ZMediaGroup *group);
    void connectNavigation(bool on);
    void applyThumbSize(int value);
    // The rules and the library's own functions of its menus' entries.
    ZMediaMenuPanel menuPanel();
    void clearUsedMarks();
    void togglePreplanGroupShow();
    // The thumbnail size (0 small, 1 medium, 2 large) while the size slider is shown.
    void setThumbSize(int value);
    void revealItems(const QList<ZMediaItemBase *> &items);
    // The page an item or group node appears on.
    ZTabContainerWidget *homePage(ZMediaNode *node) const;
    ZMediaGroup *targetGroup() const;
    bool guardPlayList() const;
    // Files chosen with the filter are queued into the target group; false without one.
    bool chooseAndQueueFiles(const QString &filter);
    bool askPictureSize(const QString &title, int &width, int &height);
    void screenRegionChosen(const zmsg::Payload<ZMsg::RegionResult> &result);
    void showAddMenu(const QPoint &at);
    void applyListThumb(bool list);

    // Form.
    QFrame *m_frame = nullptr;
    ZGroupNaviWidget *m_groupNavi = nullptr;
    QFrame *m_frame4 = nullptr;
    ZButtonGroup *m_addAndDelete = nullptr;
    ZButtonGroup *m_filterWidget = nullptr;
    QFrame *m_frame2 = nullptr;
    ZUILIB::ZToolButton *m_btnThumbMode = nullptr;
    ZUILIB::ZToolButton *m_btnListMode = nullptr;
    ZTabNaviWidget *m_tabNavi = nullptr;
    ZSubGroupWidget *m_groupSub = nullptr;
    QStackedWidget *m_containerStacked = nullptr;
    QFrame *m_frame8 = nullptr;
    QFrame *m_frame9 = nullptr;
    QFrame *m_frame10 = nullptr;
    QFrame *m_frame11 = nullptr;
    ZUILIB::ZToolButton *m_btnAddPrePlan = nullptr;
    ZUILIB::ZToolButton *m_btnKV = nullptr;
    ZUILIB::ZToolButton *m_btnSub = nullptr;
    ZUILIB::ZToolButton *m_btnAdd = nullptr;
    QSlider *m_layoutSizeSlider = nullptr;
    ZUILIB::ZToolButton *m_btnThumb = nullptr;
    ZUILIB::ZToolButton *m_btnList = nullptr;
    QFrame *m_frame6 = nullptr;
    ZUILIB::ZToolButton *m_picStateBtn = nullptr;
    ZUILIB::ZToolButton *m_picDealBtn = nullptr;
    ZUILIB::ZToolButton *m_picCancelBtn = nullptr;
    ZUILIB::ZToolButton *m_btnAssistant = nullptr;

    quint32 m_filterMask = AllTypes;
    CatalogMode m_catalogMode = NaviList;
    bool m_subModel = false;
    quint64 m_acceptGroupTypes = 0xFFFFFFFFu;
    ZShortCutHandler *m_shortcutHandler = nullptr;
    quint64 m_acceptMediaTypes = 0xFFFFFFFFu;
    QPointer<ZMediaGroup> m_currentGroup;
    QSize m_thumbItemSize{20, 20};
    QMap<int, int> m_viewModes;
    QPointer<ZTabContainerWidget> m_currentTab;
    QMap<ZMediaGroup *, ZTabContainerWidget *> m_pages;
    QList<QMetaObject::Connection> m_naviConnections;
};
