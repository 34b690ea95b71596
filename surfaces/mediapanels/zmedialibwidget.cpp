#include "surfaces/mediapanels/zmedialibwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/toolkit/widgets/zbuttongroup.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zgroupnaviwidget.h"
#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/mediapanels/zsubgroupitem.h"
#include "surfaces/mediapanels/zsubgroupwidget.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "surfaces/mediapanels/ztabnaviwidget.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const QString NaviPictures = QStringLiteral(":/groupnavi/Resources/GroupNavi/");
const QString TimelinePictures = QStringLiteral(":/timeline/Resources/timeline/");
const QString ControlPictures = QStringLiteral(":/control/Resources/control/");
const QString ItemPictures = QStringLiteral(":/mediaitem/Resources/mediaItem/");

ZUILIB::ZToolButton *toolButton(QWidget *parent, const QString &name, int width, int height)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(width, height);
    return button;
}

QFrame *frameOf(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

QHBoxLayout *rowLayout(QWidget *owner)
{
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

} // namespace

ZMediaLibWidget::ZMediaLibWidget(QWidget *parent) : QWidget(parent)
{
    static const bool declared = declareMenuEntries();
    Q_UNUSED(declared)
    buildForm();
    m_btnThumbMode->setProperty("buttonID", 2);
    m_btnListMode->setProperty("buttonID", 1);
    const auto runMenu = [this](int id) { return menuExec(id); };
    m_groupNavi->setMenuExecFunc(runMenu);
    m_groupSub->setMenuExecFunc(runMenu);
    initButtons();
    initShortcut();

    connect(m_groupNavi, &ZGroupNaviWidget::addGroupClicked, this, &ZMediaLibWidget::onAddGroupClicked);
    connect(m_btnListMode, &QAbstractButton::clicked, this, &ZMediaLibWidget::onSwitchViewMode);
    connect(m_btnThumbMode, &QAbstractButton::clicked, this, &ZMediaLibWidget::onSwitchViewMode);
    connect(m_tabNavi, &ZTabNaviWidget::addBtnClicked, this, &ZMediaLibWidget::onAddMediaClickedSlot);
    connect(m_groupSub, &ZSubGroupWidget::addGroupClicked, this, &ZMediaLibWidget::onAddSubGroupClicked);
    connect(m_groupSub, &ZSubGroupWidget::itemOrderChanged, this, &ZMediaLibWidget::onGroupOrderChanged);

    ZUILIB::setCheckedImageFiles(m_btnList, TimelinePictures + "btn_liebiaomoshi_dis_nor_hot_pre.png",
                                 TimelinePictures + "btn_selliebiaomoshi_dis_nor_hot_pre.png");
    m_btnList->setToolTip(tr("列表模式"));
    ZUILIB::setCheckedImageFiles(m_btnThumb, TimelinePictures + "btn_tupianmoshi_dis_nor_hot_pre.png",
                                 TimelinePictures + "btn_seltupianmoshi_dis_nor_hot_pre.png");
    m_btnThumb->setToolTip(tr("图表模式"));
    connect(m_btnList, &QAbstractButton::clicked, this, [this](bool) { applyListThumb(true); });
    connect(m_btnThumb, &QAbstractButton::clicked, this, [this](bool) { applyListThumb(false); });

    ZUILIB::setButtonImageFile(m_btnAddPrePlan, TimelinePictures + "btn_listaddyuan_dis_nor_hover_press.png");
    m_btnAddPrePlan->installEventFilter(this);
    ZUILIB::setCheckedImageFiles(m_btnKV, ControlPictures + "btn_imgsave_dis_nor_hover_press.png",
                                 ControlPictures + "btn_imgsavesel_dis_nor_hover_press.png");
    connect(m_btnKV, &QAbstractButton::clicked, this, [](bool checked) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_PIC_KV"), checked);
    });
    m_btnKV->installEventFilter(this);

    m_frame8->hide();
    m_frame9->hide();
    m_frame10->hide();
    m_frame11->hide();
    ZUILIB::setButtonImageFile(m_btnAdd, ControlPictures + "btn_bigyuan_dis_nor_hover_press.png");
    ZUILIB::setButtonImageFile(m_btnSub, ControlPictures + "btn_littleyuan_dis_nor_hover_press.png");
    m_layoutSizeSlider->setRange(0, 2);
    m_layoutSizeSlider->setSingleStep(1);
    m_layoutSizeSlider->setPageStep(1);
    connect(m_btnAdd, &QAbstractButton::clicked, this, &ZMediaLibWidget::onLayoutSizeAdd);
    connect(m_btnSub, &QAbstractButton::clicked, this, &ZMediaLibWidget::onLayoutSizeSub);

    const int size = ZConfiger::instance()->getConfigInt(QStringLiteral("MediaThumbSize"));
    // Pages start at the stored tile size, also where the size bar is hidden and the command below
    // changes nothing
    m_thumbItemSize = getThumbItemSize();
    m_layoutSizeSlider->setValue(size);
    onSliderValueChanged(size);
    connect(m_layoutSizeSlider, &QSlider::valueChanged, this, &ZMediaLibWidget::onSliderValueChanged);

    for (int id : {ZMsg::GroupCreated, ZMsg::GroupDeleting, ZMsg::ItemCreated, ZMsg::ItemRemoving,
                   ZMsg::CreatorState, ZMsg::MenuCommand, ZMsg::ItemLayoutChanged, ZMsg::RevealItems,
                   ZMsg::ProjectOpened, ZMsg::ProjectClosed, ZMsg::ImageOptimizeChanged, ZMsg::NodeRemoving,
                   ZMsg::NodeAdded, ZMsg::RegionResult})
        ZMsgEngine::instance()->subscribe(this, id);
    // A panel made while a library exists takes its groups up as their messages would, once its
    // owner has configured it
    QTimer::singleShot(0, this, [this] {
        for (ZMediaGroup *group : ZMediaManager::instance()->topGroups()) {
            if ((quint64(group->groupType()) & m_acceptGroupTypes) && group->groupType() != 8
                && !m_pages.contains(group))
                addTabForMediaGroup(group);
        }
        if (ZProjectManager::instance()->isProjectOpen() && m_naviConnections.isEmpty())
            connectNavigation(true);
    });
}

ZMediaLibWidget::~ZMediaLibWidget() = default;

void ZMediaLibWidget::buildForm()
{
    setObjectName(QStringLiteral("ZMediaLibWidget"));
    resize(788, 458);
    auto *outer = rowLayout(this);

    m_frame = frameOf(this, QStringLiteral("frame"));
    m_frame->setMinimumWidth(150);
    // The group column is as wide as its add button and side strips; the pages take the rest
    m_frame->setMaximumWidth(194);
    auto *naviLayout = new QVBoxLayout(m_frame);
    naviLayout->setContentsMargins(0, 0, 0, 0);
    m_groupNavi = new ZGroupNaviWidget(m_frame);
    m_groupNavi->setObjectName(QStringLiteral("groupNavi"));
    m_groupNavi->setMinimumWidth(150);
    naviLayout->addWidget(m_groupNavi);
    outer->addWidget(m_frame);

    auto *right = new QWidget(this);
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addWidget(right, 1);

    m_frame4 = frameOf(right, QStringLiteral("frame_4"));
    auto *filterRow = rowLayout(m_frame4);
    m_addAndDelete = new ZButtonGroup(m_frame4);
    m_addAndDelete->setObjectName(QStringLiteral("addAndDelete"));
    m_addAndDelete->setFixedSize(74, 34);
    m_filterWidget = new ZButtonGroup(m_frame4);
    m_filterWidget->setObjectName(QStringLiteral("filterWidget"));
    m_filterWidget->setMinimumHeight(34);
    m_frame2 = frameOf(m_frame4, QStringLiteral("frame_2"));
    auto *modeRow = rowLayout(m_frame2);
    m_btnThumbMode = toolButton(m_frame2, QStringLiteral("btnThumbMode"), 35, 35);
    m_btnListMode = toolButton(m_frame2, QStringLiteral("btnListMode"), 35, 35);
    ZUILIB::setButtonImageFile(m_btnThumbMode, NaviPictures + "btn_suoluetu_dis_nor_hot_press.png");
    ZUILIB::setButtonImageFile(m_btnListMode, NaviPictures + "btn_liebiao_dis_nor_hot_press.png");
    m_btnThumbMode->setToolTip(tr("缩略图"));
    m_btnListMode->setToolTip(tr("列表"));
    modeRow->addWidget(m_btnThumbMode);
    modeRow->addWidget(m_btnListMode);
    m_frame2->hide();
    filterRow->addWidget(m_addAndDelete);
    filterRow->addWidget(m_filterWidget, 1);
    filterRow->addWidget(m_frame2);
    column->addWidget(m_frame4);

    m_tabNavi = new ZTabNaviWidget(right);
    m_tabNavi->setObjectName(QStringLiteral("tabNavi"));
    m_tabNavi->setFixedHeight(32);
    m_tabNavi->hide();
    column->addWidget(m_tabNavi);

    auto *middle = new QWidget(right);
    auto *middleRow = rowLayout(middle);
    m_groupSub = new ZSubGroupWidget(middle);
    m_groupSub->setObjectName(QStringLiteral("groupSub"));
    m_groupSub->setFixedWidth(30);
    m_groupSub->hide();
    m_containerStacked = new QStackedWidget(middle);
    m_containerStacked->setObjectName(QStringLiteral("containerStacked"));
    // Room for one tile of the smallest size beside the scroll bar
    m_containerStacked->setMinimumWidth(109 + 2 + 20);
    middleRow->addWidget(m_groupSub);
    middleRow->addWidget(m_containerStacked, 1);
    column->addWidget(middle, 1);

    m_frame8 = frameOf(right, QStringLiteral("frame_8"));
    auto *bottomRow = rowLayout(m_frame8);
    m_frame11 = frameOf(m_frame8, QStringLiteral("frame_11"));
    auto *kvRow = rowLayout(m_frame11);
    m_btnAddPrePlan = toolButton(m_frame11, QStringLiteral("btnAddPrePlan"), 26, 26);
    m_btnKV = toolButton(m_frame11, QStringLiteral("btnKV"), 26, 26);
    kvRow->addWidget(m_btnAddPrePlan);
    kvRow->addWidget(m_btnKV);
    m_frame9 = frameOf(m_frame8, QStringLiteral("frame_9"));
    auto *sizeRow = rowLayout(m_frame9);
    m_btnSub = toolButton(m_frame9, QStringLiteral("btnSub"), 20, 20);
    m_layoutSizeSlider = new QSlider(Qt::Horizontal, m_frame9);
    m_layoutSizeSlider->setObjectName(QStringLiteral("layoutSizeSlider"));
    m_btnAdd = toolButton(m_frame9, QStringLiteral("btnAdd"), 20, 20);
    sizeRow->addWidget(m_btnSub);
    sizeRow->addWidget(m_layoutSizeSlider);
    sizeRow->addWidget(m_btnAdd);
    m_frame10 = frameOf(m_frame8, QStringLiteral("frame_10"));
    auto *viewRow = rowLayout(m_frame10);
    m_btnThumb = toolButton(m_frame10, QStringLiteral("btnThumb"), 26, 26);
    m_btnList = toolButton(m_frame10, QStringLiteral("btnList"), 26, 26);
    viewRow->addWidget(m_btnThumb);
    viewRow->addWidget(m_btnList);
    bottomRow->addWidget(m_frame11);
    bottomRow->addStretch(1);
    bottomRow->addWidget(m_frame9);
    bottomRow->addWidget(m_frame10);
    column->addWidget(m_frame8);

    m_frame6 = frameOf(right, QStringLiteral("frame_6"));
    auto *picRow = rowLayout(m_frame6);
    m_picStateBtn = toolButton(m_frame6, QStringLiteral("picStateBtn"), 26, 26);
    m_picDealBtn = toolButton(m_frame6, QStringLiteral("picDealBtn"), 26, 26);
    m_picCancelBtn = toolButton(m_frame6, QStringLiteral("picCancelBtn"), 26, 26);
    m_btnAssistant = toolButton(m_frame6, QStringLiteral("btn_Assitant"), 20, 20);
    picRow->addWidget(m_picStateBtn);
    picRow->addWidget(m_picDealBtn);
    picRow->addWidget(m_picCancelBtn);
    picRow->addStretch(1);
    picRow->addWidget(m_btnAssistant);
    column->addWidget(m_frame6);
}

void ZMediaLibWidget::addFilterButton(quint32 id, const QString &checked, const QString &unchecked,
                                      const QString &tip)
{
    auto *button = new ZUILIB::ZToolButton(m_filterWidget);
    button->setFixedSize(16, 16);
    button->setProperty("buttonID", int(id));
    ZUILIB::setCheckedImageFiles(button, unchecked, checked);
    button->setToolTip(tip);
    button->setChecked((id & m_filterMask) != 0);
    m_filterWidget->addButton(button);
}

void ZMediaLibWidget::setCatalogMode(CatalogMode mode)
{
    const bool tabs = mode == TabBar;
    m_tabNavi->setVisible(tabs);
    m_groupNavi->setVisible(!tabs);
    m_frame4->setVisible(!tabs);
    if (tabs)
        m_frame->hide();
    m_groupSub->hide();
    m_catalogMode = mode;
}

void ZMediaLibWidget::setCatalogNaviVisible(bool visible)
{
    m_groupNavi->setVisible(visible);
    m_tabNavi->setVisible(visible);
    m_frame->setVisible(visible);
    m_frame6->setVisible(visible);
}

void ZMediaLibWidget::setThumbViewSliderVisible(bool visible)
{
    m_frame8->show();
    m_frame9->setVisible(visible);
}

void ZMediaLibWidget::setListThumbCanChanged(bool visible)
{
    m_frame8->show();
    m_frame10->setVisible(visible);
}

void ZMediaLibWidget::setModeEnabled(bool visible)
{
    m_frame2->setVisible(visible);
}

void ZMediaLibWidget::setSubModel(bool on)
{
    m_subModel = on;
    m_groupSub->setVisible(on);
}

void ZMediaLibWidget::setThumbItemSize(int width, int height)
{
    m_thumbItemSize = QSize(width, height);
}

QSize ZMediaLibWidget::getThumbItemSize()
{
    switch (ZConfiger::instance()->getConfigInt(QStringLiteral("MediaThumbSize"))) {
    case 1:
        return QSize(138, 112);
    case 2:
        return QSize(185, 150);
    default:
        return QSize(109, 88);
    }
}

int ZMediaLibWidget::getPreferredWidth(int) const
{
    return m_thumbItemSize.width() + (m_groupNavi->isVisibleTo(this) ? m_groupNavi->width() : 0);
}

int ZMediaLibWidget::getPreferredHeight(int) const
{
    int height = m_thumbItemSize.height();
    if (m_frame4->isVisibleTo(this))
        height += m_frame4->height();
    if (m_tabNavi->isVisibleTo(this))
        height += m_tabNavi->height();
    return height;
}

int ZMediaLibWidget::getAdapterHeight(const int &height) const
{
    const int item = m_thumbItemSize.height();
    return getPreferredHeight(item > 0 ? height / item : 0);
}

ZTabContainerWidget *ZMediaLibWidget::addTabContainer(ZMediaGroup *group)
{
    auto *page = new ZTabContainerWidget(this);
    page->setShowMode(groupViewMode(group ? group->groupType() : 0));
    QPointer<ZMediaLibWidget> self(this);
    page->setMenuCallbacks([self](int id) { return self && self->menuExec(id); },
                           [self](int id) { return self && self->menuChecked(id); });
    m_containerStacked->addWidget(page);
    page->setThumbItemSize(m_thumbItemSize.width(), m_thumbItemSize.height());
    page->setPrePlanPanelMode(true);
    page->setGroup(group, {});
    m_pages.insert(group, page);
    return page;
}

void ZMediaLibWidget::removeTabContainer(ZMediaGroup *group)
{
    ZTabContainerWidget *page = m_pages.value(group);
    if (!page)
        return;
    m_pages.remove(group);
    if (m_currentTab == page)
        m_currentTab = nullptr;
    delete page;
}

ZTabContainerWidget *ZMediaLibWidget::getTabContainer(ZMediaGroup *group) const
{
    return m_pages.value(group);
}

ZMediaContainerBase *ZMediaLibWidget::getMediaContainerBase(ZMediaGroup *group, int showMode) const
{
    auto *top = qobject_cast<ZMediaGroup *>(ZMediaNode::topLevelNode(group));
    ZTabContainerWidget *page = top ? m_pages.value(top) : nullptr;
    return page ? page->view(showMode) : nullptr;
}

void ZMediaLibWidget::setCurrentTabContainer(ZMediaGroup *group)
{
    ZTabContainerWidget *page = m_pages.value(group);
    if (!page)
        return;
    m_containerStacked->setCurrentWidget(page);
    m_currentGroup = group;
}

void ZMediaLibWidget::switchViewMode(ZMediaGroup *group, int showMode)
{
    auto *top = qobject_cast<ZMediaGroup *>(ZMediaNode::topLevelNode(group));
    if (ZTabContainerWidget *page = top ? m_pages.value(top) : nullptr)
        page->setShowMode(showMode);
}

ZMediaContainerBase *ZMediaLibWidget::currentContainer() const
{
    ZTabContainerWidget *page = m_currentGroup ? m_pages.value(m_currentGroup) : nullptr;
    return page ? page->currentView() : nullptr;
}

ZTabContainerWidget *ZMediaLibWidget::currentTabContainer() const
{
    return m_currentTab;
}

QString ZMediaLibWidget::currentGroupName() const
{
    return m_currentGroup ? m_currentGroup->name() : QString();
}

bool ZMediaLibWidget::isPlayListGroup() const
{
    ZMediaContainerBase *view = currentContainer();
    return view && view->group() && view->group()->groupType() == 2;
}

void ZMediaLibWidget::updateKVPic()
{
    ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
    m_btnKV->setVisible(current && current->isKVGroup());
}

void ZMediaLibWidget::updateMediaThumbSizeSlider(int value)
{
    const bool blocked = m_layoutSizeSlider->blockSignals(true);
    m_layoutSizeSlider->setValue(value);
    m_layoutSizeSlider->blockSignals(blocked);
}

void ZMediaLibWidget::onSwitchTab(int index)
{
    const QString name = m_catalogMode == TabBar ? m_tabNavi->tabText(index) : m_groupNavi->groupNameAt(index);
    if (ZMediaGroup *group = ZMediaManager::instance()->topGroupByName(name))
        onSwitchTab(group);
}

void ZMediaLibWidget::onSwitchTab(ZMediaGroup *group)
{
    m_filterMask = AllTypes;
    m_filterWidget->setButtonChecked(int(m_filterMask), true);
    auto *top = group ? qobject_cast<ZMediaGroup *>(ZMediaNode::topLevelNode(group)) : nullptr;
    m_currentTab = top ? m_pages.value(top) : nullptr;
    if (group) {
        const int type = group->groupType();
        for (QObject *child : m_filterWidget->children()) {
            if (auto *button = qobject_cast<QWidget *>(child))
                button->setEnabled(!(type & 0x5E));
        }
        if (m_currentTab) {
            m_currentTab->setShowMode(groupViewMode(type));
            m_containerStacked->setCurrentWidget(m_currentTab);
        }
        if (auto *add = qobject_cast<QWidget *>(m_addAndDelete->buttonById(11)))
            add->setEnabled(!(type & 0x5C));
        if (auto *remove = qobject_cast<QWidget *>(m_addAndDelete->buttonById(12)))
            remove->setEnabled(!(type & 0x50));
        m_tabNavi->setAddButtonVisible(type & ~0x50);
        m_frame6->setVisible(type & ~0xDA);
        if (type != 8)
            ZMediaManager::instance()->setCurrentLibGroup(group);
    }
    m_groupSub->hide();
    m_currentGroup = group;
    if (m_currentTab && group) {
        const int type = group->groupType();
        m_currentTab->setSelectionMode(type == 1 || type == 8 ? QAbstractItemView::ExtendedSelection
                                                              : QAbstractItemView::SingleSelection);
    }
}

void ZMediaLibWidget::onSwitchViewMode()
{
    const int mode = sender() ? sender()->property("buttonID").toInt() : 0;
    ZTabContainerWidget *page = m_currentGroup ? m_pages.value(m_currentGroup) : nullptr;
    if (page && (mode == ListMode || mode == ThumbMode))
        page->setShowMode(mode);
}

void ZMediaLibWidget::applyListThumb(bool list)
{
    (list ? m_btnThumb : m_btnList)->setChecked(!(list ? m_btnList : m_btnThumb)->isChecked());
    if (ZTabContainerWidget *page = m_currentGroup ? m_pages.value(m_currentGroup) : nullptr)
        page->setShowMode(list ? ListMode : ThumbMode);
    m_frame9->setVisible(!list);
    m_frame11->setVisible(list);
    ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
    const bool key = current && current->isKVGroup();
    m_btnKV->setVisible(key);
    m_btnKV->setChecked(key && ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")));
}

void ZMediaLibWidget::filterBtnClickFun(int id)
{
    auto *button = qobject_cast<QAbstractButton *>(m_filterWidget->buttonById(id));
    const quint32 bits = quint32(id);
    if (button && !button->isChecked())
        m_filterMask &= ~bits;
    else if (bits == AllTypes)
        m_filterMask = AllTypes;
    else
        m_filterMask = (m_filterMask | bits) & 0x7FFFFFFFu;
    if (bits != AllTypes && m_filterMask == 0)
        m_filterMask = AllTypes;
    m_filterWidget->setButtonChecked(int(m_filterMask), true);

    ZMediaGroup *group = ZMediaManager::instance()->topGroupByName(m_groupNavi->currentGroupName());
    auto *top = group ? qobject_cast<ZMediaGroup *>(ZMediaNode::topLevelNode(group)) : nullptr;
    m_currentTab = top ? m_pages.value(top) : nullptr;
    if (m_currentTab) {
        QPointer<ZMediaLibWidget> self(this);
        m_currentTab->setGroup(group, [self](ZMediaItemBase *item) {
            if (!self || !item)
                return false;
            return self->m_filterMask == AllTypes || (quint32(item->mediaType()) & self->m_filterMask) != 0;
        });
    }
}

void ZMediaLibWidget::FilterGroupCallback(int id, void *owner)
{
    if (auto *panel = static_cast<ZMediaLibWidget *>(owner))
        panel->filterBtnClickFun(id);
}

void ZMediaLibWidget::CtrlGroupCallback(int id, void *owner)
{
    if (auto *panel = static_cast<ZMediaLibWidget *>(owner))
        panel->ctrlBtnClickFun(id);
}

void ZMediaLibWidget::onSliderValueChanged(int value)
{
    m_btnAdd->setEnabled(value != 2);
    m_btnSub->setEnabled(value != 0);
    static const int commands[] = {ZMenuId::SizeSmall, ZMenuId::SizeMedium, ZMenuId::SizeLarge};
    if (value >= 0 && value <= 2)
        ZDynamicMenu::execCommand(commands[value]);
}

void ZMediaLibWidget::onLayoutSizeAdd()
{
    m_layoutSizeSlider->setValue(qMin(2, m_layoutSizeSlider->value() + 1));
}

void ZMediaLibWidget::onLayoutSizeSub()
{
    m_layoutSizeSlider->setValue(qMax(0, m_layoutSizeSlider->value() - 1));
}

bool ZMediaLibWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) {
        if (watched == m_btnAddPrePlan) {
            ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
            const bool key = current && current->isKVGroup();
            const bool picture = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV"));
            m_btnAddPrePlan->setToolTip(key ? (picture ? tr("保存图片式主KV") : tr("保存主KV")) : tr("保存预案"));
        } else if (watched == m_btnKV) {
            m_btnKV->setToolTip(tr("图片式"));
        }
    }
    return QWidget::eventFilter(watched, event);
}
