#include "surfaces/mediapanels/zpreplangroupwidget.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTextCodec>
#include <QVBoxLayout>
#include <mutex>

#include "base/core/zmenucommands.h"
#include "actions/commands/cmdpreplanaddpreplangroup.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/common/widgets/zitemdelegate.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "base/core/zmsgengine.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"
#include "model/media/zmediatypes.h"

namespace {

constexpr int PrePlanLibraryType = 8;
const QString KVName = QStringLiteral("主KV");

// Characters a group name may not hold.
const QString ForbiddenNameCharacters =
    QStringLiteral("[^\\-+/%`~\\\\\"!@#$^&*()=|{}':;,\\[\\].<>?【】“”？：；、《》（）—]*");

const QImage &stripTile()
{
    static QImage tile;
    static std::once_flag once;
    std::call_once(once, [] {
        tile = QImage(17, 15, QImage::Format_ARGB32_Premultiplied);
        tile.fill(QColor(29, 29, 29));
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 41));
        painter.drawRoundedRect(QRectF(2, 1, 13, 13), 3, 3);
    });
    return tile;
}

QString rowIconPath(bool keyPicture, bool selected)
{
    if (keyPicture)
        return selected ? QStringLiteral(":/project/Resources/project/icon_zhukv.png")
                        : QStringLiteral(":/project/Resources/project/icon_zhukvnor.png");
    return selected ? QStringLiteral(":/project/Resources/project/icon_selyuan.png")
                    : QStringLiteral(":/project/Resources/project/icon_yuan.png");
}

bool rowHasText(const QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text)
            return true;
    }
    return false;
}

} // namespace

ZPrePlanGroupWidget::ZPrePlanGroupWidget(QWidget *parent, bool compact) : QWidget(parent), m_compact(compact)
{
    buildForm();
    m_mediaLib->setAcceptGroupType(PrePlanLibraryType);
    m_mediaLib->setAcceptMediaTypes(MT_PrePlan);
    for (int id : {ZMsg::ProjectClosed, ZMsg::ProjectOpened, ZMsg::SelectPreplanGroup, ZMsg::GroupCreated,
                   ZMsg::GroupDeleting, ZMsg::GroupRenamed, ZMsg::PreplanSwitchBegin,
                   ZMsg::PreplanGroupShowChanged})
        ZMsgEngine::instance()->subscribe(this, id);
    m_naviWidget->setVisible(ZConfiger::instance()->getConfigBool(QStringLiteral("PreplanGroupShow")));
    if (m_compact)
        initControlsCompact();
    else
        initControlsGrouped();
    // A panel made while a library exists takes its groups up as their messages would
    if (ZMediaGroup *preplans = library()) {
        adoptLibrary(preplans);
        for (ZMediaNode *child : preplans->children()) {
            if (auto *group = qobject_cast<ZMediaGroup *>(child))
                addGroup(group);
        }
    }
}

ZPrePlanGroupWidget::~ZPrePlanGroupWidget() = default;

void ZPrePlanGroupWidget::buildForm()
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_titleBar = new QFrame(this);
    m_titleBar->setObjectName(QStringLiteral("frame_2"));
    m_titleBar->setMaximumHeight(26);
    m_titleBar->setStyleSheet(QStringLiteral("background: #1d1d1d;"));
    auto *titleRow = new QHBoxLayout(m_titleBar);
    titleRow->setContentsMargins(6, 0, 0, 0);
    titleRow->addWidget(new QLabel(tr("播放预案"), m_titleBar));
    column->addWidget(m_titleBar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(0);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setMinimumWidth(160);
    m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle{height:3px; background:rgb(14,17,28);}"));
    column->addWidget(m_splitter, 1);

    m_naviWidget = new QWidget(m_splitter);
    m_naviWidget->setObjectName(QStringLiteral("naviWidget"));
    m_naviWidget->setMinimumWidth(200);
    m_naviWidget->setMaximumWidth(600);
    auto *naviRow = new QHBoxLayout(m_naviWidget);
    naviRow->setContentsMargins(0, 0, 0, 0);
    naviRow->setSpacing(0);
    m_leftStrip = new QWidget(m_naviWidget);
    m_leftStrip->setObjectName(QStringLiteral("leftWidget"));
    m_leftStrip->setFixedWidth(17);
    auto *frame = new QFrame(m_naviWidget);
    frame->setStyleSheet(QStringLiteral("background-color: #282829;"));
    m_rightStrip = new QWidget(m_naviWidget);
    m_rightStrip->setObjectName(QStringLiteral("rightWidget"));
    m_rightStrip->setFixedWidth(17);
    naviRow->addWidget(m_leftStrip);
    naviRow->addWidget(frame, 1);
    naviRow->addWidget(m_rightStrip);

    auto *frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    frameColumn->setSpacing(0);
    m_addGroup = new ZUILIB::ZToolButton(frame);
    m_addGroup->setObjectName(QStringLiteral("addGroup"));
    m_addGroup->setFixedHeight(32);
    m_addGroup->setStyleSheet(QStringLiteral("background-color: #282829;"));
    auto *line = new QFrame(frame);
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("background-color: #1d1d1d;"));
    m_list = new ZUILIB::ZOrderListWidget(frame);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setStyleSheet(QStringLiteral("background-color: #282829;"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    frameColumn->addWidget(m_addGroup);
    frameColumn->addWidget(line);
    frameColumn->addWidget(m_list, 1);

    m_mediaLib = new ZMediaLibWidget(m_splitter);
    m_mediaLib->setObjectName(QStringLiteral("mediaLib"));
    m_mediaLib->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_splitter->addWidget(m_naviWidget);
    m_splitter->addWidget(m_mediaLib);

    connect(m_addGroup, &QAbstractButton::clicked, this, &ZPrePlanGroupWidget::on_addGroup_clicked);
}

void ZPrePlanGroupWidget::initControlsGrouped()
{
    m_titleBar->hide();
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 9);
    connect(m_list, &QListWidget::currentRowChanged, this, &ZPrePlanGroupWidget::on_listWidget_currentRowChanged);
    connect(m_list, &ZUILIB::ZOrderListWidget::itemPosChanged, this, &ZPrePlanGroupWidget::itemPosChanged);

    auto *delegate = new ZItemDelegate(m_list);
    delegate->painter = [this](QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) {
        paintRow(painter, option, index);
    };
    delegate->editorFactory = [](QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) -> QWidget * {
        auto *editor = new QLineEdit(parent);
        editor->setStyleSheet(QStringLiteral("border-width:0;border-style:outset;"));
        editor->setMaxLength(60);
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(ForbiddenNameCharacters), editor));
        return editor;
    };
    delegate->editorGeometrySetter = [](QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) {
        const int iconWidth = QImage(rowIconPath(false, false)).width();
        editor->setGeometry(option.rect.adjusted(iconWidth + 20, 1, -1, -1).translated(0, 0));
        return false;
    };
    delegate->modelDataSetter = [this](QWidget *editor, QAbstractItemModel *, const QModelIndex &index) {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            renameGroupFromEditor(line, index.row());
        return false;
    };
    m_list->setItemDelegate(delegate);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->viewport()->installEventFilter(this);
    m_leftStrip->installEventFilter(this);
    m_rightStrip->installEventFilter(this);
    ZUILIB::setButtonPainter(m_addGroup, [this](QPainter &painter, int state) { paintAddButton(painter, state); });
}

void ZPrePlanGroupWidget::initControlsCompact()
{
    m_naviWidget->hide();
    connect(m_list, &QListWidget::currentRowChanged, this, &ZPrePlanGroupWidget::on_listWidget_currentRowChanged);
}

void ZPrePlanGroupWidget::paintAddButton(QPainter &painter, int state)
{
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    const QImage &strip = ZUILIB::sharedImage(QStringLiteral(":/project/Resources/project/btn_addyu_dis_nor_hover_press.png"));
    const QString text = tr("新建分组");
    const int frameWidth = strip.width() / 4;
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    const int left = (m_addGroup->width() - frameWidth - 4 - textWidth) / 2;
    const QRectF target(left, (m_addGroup->height() - strip.height()) / 2.0, frameWidth, strip.height());
    ZUILIB::drawStateImage(painter, state, target, strip, ZUILIB::ImageDrawer());
    painter.setPen(QColor("#EEEEEE"));
    painter.drawText(QRect(left + frameWidth + 4, 0, textWidth + 2, m_addGroup->height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

void ZPrePlanGroupWidget::paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const int row = index.row();
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    QColor background("#282829");
    if (selected)
        background = QColor("#255085");
    else if (row == m_dropRow || hovered)
        background = QColor("#3c3d41");
    painter->fillRect(option.rect, background);

    ZMediaGroup *group = groupAtRow(row);
    ZPrePlanMediaItem *current = ZMediaManager::instance()->currentRealPrePlan();
    ZMediaGroup *currentParent = current ? current->parentGroup() : nullptr;
    if (currentParent && currentParent == group && !currentParent->isKVGroup()) {
        const QImage marker(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_dangqianyuan.png"));
        painter->drawImage(QPointF(option.rect.left(), option.rect.center().y() - marker.height() / 2.0), marker);
    }
    const QImage icon(rowIconPath(group && group->isKVGroup(), selected));
    const int iconLeft = option.rect.left() + 16;
    painter->drawImage(QPointF(iconLeft, option.rect.center().y() - icon.height() / 2.0), icon);

    QFont font = painter->font();
    font.setPixelSize(14);
    painter->setFont(font);
    painter->setPen(QColor("#EEEEEE"));
    const QRect textRect(iconLeft + icon.width() + 8, option.rect.top(), 10000, option.rect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, cutRowText(index.data().toString()));
}

QString ZPrePlanGroupWidget::cutRowText(const QString &text)
{
    QTextCodec *codec = QTextCodec::codecForName("GB18030");
    if (!codec)
        return text;
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        const int step = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const int size = codec->fromUnicode(text.mid(end, step)).size();
        if (bytes + size > 60)
            break;
        bytes += size;
        end += step;
    }
    return text.left(end);
}

void ZPrePlanGroupWidget::paintStrip(QWidget *strip)
{
    QPainter painter(strip);
    painter.fillRect(strip->rect(), QColor(29, 29, 29));
    painter.drawTiledPixmap(strip->rect(), QPixmap::fromImage(stripTile()));
}

ZMediaGroup *ZPrePlanGroupWidget::library() const
{
    return ZMediaManager::instance()->topGroup(PrePlanLibraryType);
}

ZMediaGroup *ZPrePlanGroupWidget::groupAtRow(int row) const
{
    ZMediaGroup *preplans = library();
    return preplans && row >= 0 ? preplans->childGroupAt(row) : nullptr;
}

QString ZPrePlanGroupWidget::uniqueName() const
{
    for (int number = 1;; ++number) {
        const QString name = tr("预案组%1").arg(number);
        if (!rowHasText(m_list, name))
            return name;
    }
}

QString ZPrePlanGroupWidget::renamedName(const QString &typed, int row) const
{
    const QString trimmed = typed.trimmed();
    QListWidgetItem *item = m_list->item(row);
    if (trimmed.isEmpty() || !item || trimmed == item->text())
        return QString();
    QString name = trimmed;
    for (int suffix = 1; rowHasText(m_list, name) || name == KVName; ++suffix)
        name = trimmed + QStringLiteral("_") + QString::number(suffix);
    return name;
}

void ZPrePlanGroupWidget::renameGroupFromEditor(QLineEdit *editor, int row)
{
    const QString name = renamedName(editor->text(), row);
    ZMediaGroup *group = groupAtRow(row);
    if (name.isEmpty() || !group)
        return;
    editor->setText(name);
    ZUserCallerImpl::instance()->renameMediaGroup(group->guid(), name);
    if (QListWidgetItem *item = m_list->item(row))
        item->setText(name);
}

std::vector<ZMenuEntry> ZPrePlanGroupWidget::menuRows()
{
    QPointer<ZPrePlanGroupWidget> self(this);
    return {
        ZMenuEntry::action(0, ZMenuId::DeleteGroup, "删除", [self] {
            if (self)
                self->deleteCurrentGroup();
        })
            .withPicture("icon_shanchu.png")
            .shownWhen([self] { return self && self->menuOverRow() && self->currentGroupDeletable(); }),
        ZMenuEntry::action(0, ZMenuId::RenameGroup, "重命名", [self] {
            if (self)
                self->renameCurrentGroup();
        }).shownWhen([self] { return self && self->menuOverRow() && self->currentGroupRenamable(); }),
    };
}

bool ZPrePlanGroupWidget::menuOverRow() const
{
    return m_list->itemAt(m_list->viewport()->mapFromGlobal(QCursor::pos())) != nullptr;
}

bool ZPrePlanGroupWidget::currentGroupRenamable() const
{
    ZMediaGroup *current = m_currentGroup;
    return !(current && current->isKVGroup());
}

bool ZPrePlanGroupWidget::currentGroupDeletable() const
{
    return currentGroupRenamable() && m_list->count() > 2;
}

bool ZPrePlanGroupWidget::deleteCurrentGroup()
{
    ZMediaGroup *current = m_currentGroup;
    if (!current)
        return true;
    if (current->childCount() > 0
        && ZTipDlg::warning(this, tr("删除预案分组"), tr("删除分组将同时删除其下预案，\n是否继续执行?"),
                            ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No), ZFrameDialog::Yes)
            != ZFrameDialog::Yes)
        return false;
    if (m_currentGroup)
        ZUserCallerImpl::instance()->deleteMediaGroup(m_currentGroup->guid());
    return true;
}

void ZPrePlanGroupWidget::renameCurrentGroup()
{
    QListWidgetItem *item = m_list->currentItem();
    ZMediaGroup *group = groupAtRow(m_list->currentRow());
    if (item && group && !group->isKVGroup()) {
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_list->editItem(item);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
}

void ZPrePlanGroupWidget::on_addGroup_clicked()
{
    ZMediaGroup *preplans = library();
    if (!preplans)
        return;
    const QString name = m_compact ? tr("播放预案") : uniqueName();
    ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::Preplan::AddPrePlanGroup(ZSafeObjectRegistry::createGuid(), name, preplans)));
}

void ZPrePlanGroupWidget::setGroupName(const QString &name, int row)
{
    if (QListWidgetItem *item = m_list->item(row))
        item->setText(name);
}

int ZPrePlanGroupWidget::getGroupIndex(const QString &name) const
{
    const QList<ZMediaGroup *> groups = ZMediaManager::instance()->allPrePlanGroups();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i)->name() == name)
            return i;
    }
    return -1;
}

QString ZPrePlanGroupWidget::getGroupName(int index) const
{
    const QList<ZMediaGroup *> groups = ZMediaManager::instance()->allPrePlanGroups();
    return index >= 0 && index < groups.size() ? groups.at(index)->name() : QString();
}

ZPrePlanGroupWidget::E_PrePlanCreateType ZPrePlanGroupWidget::getCurPrePlanType() const
{
    ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
    if (!current || !current->isKVGroup())
        return PrePlan;
    return ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")) ? PictureKV : MainKV;
}

void ZPrePlanGroupWidget::setGroupViewMode(int mode)
{
    m_mediaLib->setGroupViewMode(PrePlanLibraryType, mode);
    ZMediaGroup *preplans = library();
    if (!preplans)
        return;
    // The library's page and those of its groups: their lists are pre-plan lists, rebuilt as such
    QList<ZMediaGroup *> groups{preplans};
    for (ZMediaNode *child : preplans->children()) {
        if (auto *group = qobject_cast<ZMediaGroup *>(child))
            groups << group;
    }
    for (ZMediaGroup *group : qAsConst(groups)) {
        ZTabContainerWidget *page = m_mediaLib->getTabContainer(group);
        auto *list = page ? qobject_cast<ZMediaListContainer *>(page->view(1)) : nullptr;
        if (!list || list->treeWidgetType() == 2)
            continue;
        list->setTreeWidgetType(2);
        if (list->group())
            list->setGroup(list->group(), list->itemFilter());
    }
}

void ZPrePlanGroupWidget::moveGroup(int from, int to)
{
    if (ZSDNetwork::instance()->ownData().role == 2)
        return;
    if (QListWidgetItem *item = m_list->takeItem(from))
        m_list->insertItem(to, item);
}
