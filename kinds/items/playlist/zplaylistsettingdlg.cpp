#include "kinds/items/playlist/zplaylistsettingdlg.h"

#include <QButtonGroup>
#include <QColor>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "model/media/st_playlistparam.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/toolkit/widgets/zplaylistedittreewidget.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zutility.h"
#include "model/media/zmediatypes.h"

namespace zplaylistsettingdlg {
constexpr int TypeRole = Qt::UserRole;
constexpr int TimesRole = Qt::UserRole + 1;
constexpr int DurationRole = Qt::UserRole + 2;
constexpr qint64 DefaultDurationMs = 60000;

// The node of a row travels as its GUID: a node may go while the dialog is open.
QVariant nodeData(const ZMediaNode *node)
{
    return node ? node->guid() : QString();
}

qint64 msOf(const QTime &time)
{
    return QTime(0, 0).msecsTo(time);
}

// The editors end at 23:59:59: a longer time shows modulo a day
QTime timeOf(qint64 ms)
{
    return QTime(0, 0).addMSecs(int(qMax<qint64>(0, ms) % (24LL * 3600 * 1000)));
}

// One icon per picture path: an icon made from a file name reads the file
QIcon iconFor(const QString &path)
{
    static QHash<QString, QIcon> icons;
    auto found = icons.find(path);
    if (found == icons.end())
        found = icons.insert(path, QIcon(path));
    return found.value();
}

// A media item that cannot be opened shows red with its thumbnail; a ready one white with its
// kind's icon. Answers whether the item is unavailable.
bool applyStateLook(QTreeWidgetItem *row, const ZMediaItemBase *item, bool libraryRow)
{
    const int init = item->initState();
    if (init == 1 || init == 4 || item->sourceState() == 6) {
        row->setIcon(0, QIcon(item->displayThumbnail()));
        row->setForeground(0, QColor(255, 0, 0));
        row->setForeground(1, QColor(255, 0, 0));
        return true;
    }
    if (init == 3) {
        row->setIcon(0, iconFor(item->iconPath()));
        row->setForeground(0, QColor(255, 255, 255));
        row->setForeground(1, QColor(255, 255, 255));
    } else if (libraryRow) {
        row->setIcon(0, QIcon());
    }
    return false;
}
} // namespace zplaylistsettingdlg

ZPlayListSettingDlg::ZPlayListSettingDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    buildForm();
    m_name->setText(ZMediaManager::instance()->nextPlaylistName());
    m_tip->hide();
    m_editor->hide();
    connect(findChild<QPushButton *>(QStringLiteral("btnMoveToRight")), &QPushButton::clicked, this,
            &ZPlayListSettingDlg::onMoveToRight);
    connect(findChild<QPushButton *>(QStringLiteral("btnMoveToLeft")), &QPushButton::clicked, this,
            &ZPlayListSettingDlg::onMoveToLeft);
    connect(findChild<QPushButton *>(QStringLiteral("btnMoveUp")), &QPushButton::clicked, this,
            &ZPlayListSettingDlg::onMoveUp);
    connect(findChild<QPushButton *>(QStringLiteral("btnMoveDown")), &QPushButton::clicked, this,
            &ZPlayListSettingDlg::onMoveDown);
    connect(m_name, &QLineEdit::textChanged, this, &ZPlayListSettingDlg::onNameEdit);
    connect(m_playTree, &QTreeWidget::itemClicked, this, &ZPlayListSettingDlg::onPlayTreeItemClicked);
    connect(m_playTree, &QTreeWidget::itemSelectionChanged, this, &ZPlayListSettingDlg::onItemSelectionChanged);
    connect(m_mediaTree, &QTreeWidget::itemDoubleClicked, this, &ZPlayListSettingDlg::onMediaTreeItemDoubleClicked);
    connect(m_matching, &QCheckBox::toggled, this, &ZPlayListSettingDlg::onChkMatchingSystemTime);
    connect(m_byTimes, &QRadioButton::clicked, this, &ZPlayListSettingDlg::onUpdateCurrentItemData);
    connect(m_byTime, &QRadioButton::clicked, this, &ZPlayListSettingDlg::onUpdateCurrentItemData);
    connect(m_times, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZPlayListSettingDlg::onUpdateCurrentItemData);
    connect(m_playTime, &QTimeEdit::timeChanged, this, &ZPlayListSettingDlg::onUpdateCurrentItemData);
    connect(m_remainTime, &QTimeEdit::timeChanged, this, &ZPlayListSettingDlg::onUpdateCurrentItemData);
    connect(m_samePlayTime, &QCheckBox::clicked, this, &ZPlayListSettingDlg::onUseSamePlayTime);
}

void ZPlayListSettingDlg::buildForm()
{
    resize(922, 605);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("名称:"), this));
    m_name = new QLineEdit(tr("播放列表"), this);
    m_name->setObjectName(QStringLiteral("lineEdit_name"));
    m_name->setFixedSize(200, 22);
    top->addWidget(m_name);
    m_tip = new QLabel(tr("名称不能为空"), this);
    m_tip->setObjectName(QStringLiteral("tip"));
    m_tip->setStyleSheet(QStringLiteral("color: rgb(170,0,0);"));
    top->addWidget(m_tip);
    top->addStretch();
    m_matching = new QCheckBox(tr("当前进度匹配系统时间"), this);
    m_matching->setObjectName(QStringLiteral("chkMatchingSystemTime"));
    top->addWidget(m_matching);
    layout->addLayout(top);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("资源"), this));
    m_mediaTree = new QTreeWidget(this);
    m_mediaTree->setObjectName(QStringLiteral("mediaTree"));
    m_mediaTree->setFixedWidth(400);
    left->addWidget(m_mediaTree);
    columns->addLayout(left);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    const QList<QPair<QString, QString>> buttons = {{QStringLiteral("btnMoveToRight"), QStringLiteral(">>")},
                                                    {QStringLiteral("btnMoveToLeft"), QStringLiteral("<<")},
                                                    {QStringLiteral("btnMoveUp"), tr("上移")},
                                                    {QStringLiteral("btnMoveDown"), tr("下移")}};
    for (const auto &button : buttons) {
        auto *made = new QPushButton(button.second, this);
        made->setObjectName(button.first);
        middle->addWidget(made);
    }
    middle->addStretch();
    columns->addLayout(middle);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("播放列表"), this));
    m_playTree = new ZPlayListEditTreeWidget(this);
    m_playTree->setObjectName(QStringLiteral("playTree"));
    m_playTree->setMinimumHeight(400);
    right->addWidget(m_playTree);
    m_editor = new QWidget(this);
    m_editor->setObjectName(QStringLiteral("frame"));
    m_editor->setFixedHeight(115);
    auto *editorLayout = new QVBoxLayout(m_editor);
    m_pages = new QStackedWidget(m_editor);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    editorLayout->addWidget(m_pages);

    auto *video = new QWidget(m_pages);
    video->setObjectName(QStringLiteral("page_vedio"));
    auto *videoLayout = new QVBoxLayout(video);
    auto *videoName = new QHBoxLayout;
    videoName->addWidget(new QLabel(tr("当前选中："), video));
    m_nameDisplay = new QLabel(video);
    m_nameDisplay->setObjectName(QStringLiteral("label_nameDisplay"));
    m_nameDisplay->setMinimumWidth(250);
    videoName->addWidget(m_nameDisplay);
    videoLayout->addLayout(videoName);
    auto *byTimes = new QHBoxLayout;
    byTimes->addWidget(new QLabel(tr("播放时长："), video));
    m_byTimes = new QRadioButton(tr("按次数"), video);
    m_byTimes->setObjectName(QStringLiteral("radioButton_times"));
    m_times = new QSpinBox(video);
    m_times->setObjectName(QStringLiteral("spinBox_times"));
    m_times->setRange(1, 99);
    byTimes->addWidget(m_byTimes);
    byTimes->addWidget(m_times);
    byTimes->addWidget(new QLabel(tr("次"), video));
    m_byTime = new QRadioButton(tr("按时间"), video);
    m_byTime->setObjectName(QStringLiteral("radioButton_playTime"));
    m_playTime = new QTimeEdit(video);
    m_playTime->setObjectName(QStringLiteral("timeEdit_playTime"));
    m_playTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    byTimes->addWidget(m_byTime);
    byTimes->addWidget(m_playTime);
    videoLayout->addLayout(byTimes);
    auto *group = new QButtonGroup(video);
    group->setObjectName(QStringLiteral("buttonGroup"));
    group->addButton(m_byTimes);
    group->addButton(m_byTime);
    m_pages->addWidget(video);

    auto *picture = new QWidget(m_pages);
    picture->setObjectName(QStringLiteral("page_Pic"));
    auto *pictureLayout = new QVBoxLayout(picture);
    auto *pictureName = new QHBoxLayout;
    pictureName->addWidget(new QLabel(tr("当前选中："), picture));
    m_namePicDisplay = new QLabel(picture);
    m_namePicDisplay->setObjectName(QStringLiteral("label_namePicDisplay"));
    pictureName->addWidget(m_namePicDisplay);
    pictureLayout->addLayout(pictureName);
    auto *stay = new QHBoxLayout;
    stay->addWidget(new QLabel(tr("停留时间："), picture));
    m_remainTime = new QTimeEdit(picture);
    m_remainTime->setObjectName(QStringLiteral("timeEdit_remainTime"));
    m_remainTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    stay->addWidget(m_remainTime);
    m_samePlayTime = new QCheckBox(tr("统一设置后面同类素材"), picture);
    m_samePlayTime->setObjectName(QStringLiteral("checkBox_UseSamePlayTime"));
    stay->addWidget(m_samePlayTime);
    pictureLayout->addLayout(stay);
    m_pages->addWidget(picture);
    m_pages->setCurrentIndex(0);
    right->addWidget(m_editor);
    columns->addLayout(right);
    layout->addLayout(columns);

    for (QTreeWidget *tree : {static_cast<QTreeWidget *>(m_mediaTree), static_cast<QTreeWidget *>(m_playTree)}) {
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->setFocusPolicy(Qt::NoFocus);
        tree->setColumnCount(3);
        tree->setHeaderLabels({tr("类型"), tr("名称"), tr("时长")});
        tree->header()->hide();
    }
    m_playTree->setIndentation(0);
    m_mediaTree->setIndentation(18);
}

QTreeWidget *ZPlayListSettingDlg::mediaTree() const
{
    return m_mediaTree;
}

QTreeWidget *ZPlayListSettingDlg::playTree() const
{
    return m_playTree;
}

void ZPlayListSettingDlg::setParam(void *param)
{
    loadMediaTree();
    auto *playlist = dynamic_cast<ZPlayListMediaItem *>(static_cast<ZMediaItemBase *>(param));
    if (!playlist)
        return;
    m_name->setText(playlist->name());
    m_matching->setChecked(playlist->matchingSystemTime());
    for (const st_PlayListParam::_PlayItemInfo &entry : playlist->playItems()) {
        auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(entry.resourceid));
        if (item)
            addEntryRow(item, entry.playTimeType, entry.times, entry.llPlayDuration);
    }
}

void ZPlayListSettingDlg::getParam(void *result)
{
    auto *record = static_cast<st_PlayListParam *>(result);
    if (!record)
        return;
    for (int i = 0; i < m_playTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_playTree->topLevelItem(i);
        const ZMediaItemBase *item = rowMedia(row);
        if (!item)
            continue;
        st_PlayListParam::_PlayItemInfo entry;
        entry.resourceid = item->guid();
        entry.playTimeType = row->data(2, zplaylistsettingdlg::TypeRole).toInt();
        entry.times = row->data(2, zplaylistsettingdlg::TimesRole).toInt();
        entry.llPlayDuration = row->data(2, zplaylistsettingdlg::DurationRole).toLongLong();
        record->file.append(entry);
    }
    record->name = m_name->text().isEmpty() ? ZMediaManager::instance()->nextPlaylistName() : m_name->text();
    record->matchingSystemTime = m_matchingSystemTime;
}

void ZPlayListSettingDlg::loadMediaTree()
{
    m_mediaTree->clear();
    for (ZMediaGroup *group : ZMediaManager::instance()->topGroups()) {
        if (!(group->groupType() & (0x01 | 0x20)))
            continue;
        addGroupChildren(nullptr, group);
        for (int i = 0; i < m_mediaTree->topLevelItemCount(); ++i)
            m_mediaTree->topLevelItem(i)->setExpanded(true);
    }
}

void ZPlayListSettingDlg::addGroupChildren(QTreeWidgetItem *parentRow, ZMediaGroup *group)
{
    for (ZMediaNode *node : group->children()) {
        if (auto *item = qobject_cast<ZMediaItemBase *>(node)) {
            if (item->mediaType() == MT_Video || item->mediaType() == MT_Picture)
                addLibraryRow(parentRow, item);
            continue;
        }
        auto *child = qobject_cast<ZMediaGroup *>(node);
        if (!child || !child->isVisible())
            continue;
        auto *row = parentRow ? new QTreeWidgetItem(parentRow) : new QTreeWidgetItem(m_mediaTree);
        row->setIcon(0, zplaylistsettingdlg::iconFor(QStringLiteral(":/groupnavi/Resources/GroupNavi/icon_selectfile.png")));
        row->setText(0, child->name());
        row->setData(0, Qt::UserRole, zplaylistsettingdlg::nodeData(child));
        addGroupChildren(row, child);
    }
}

void ZPlayListSettingDlg::addLibraryRow(QTreeWidgetItem *parentRow, ZMediaItemBase *item)
{
    auto *row = parentRow ? new QTreeWidgetItem(parentRow) : new QTreeWidgetItem(m_mediaTree);
    row->setText(0, item->name());
    row->setData(0, Qt::UserRole, zplaylistsettingdlg::nodeData(item));
    const bool unavailable = zplaylistsettingdlg::applyStateLook(row, item, true);
    row->setText(1, unavailable ? tr("未知") : formatDurationMs(item->duration()));
}

QTreeWidgetItem *ZPlayListSettingDlg::addEntryRow(ZMediaItemBase *item, int playTimeType, int times, qint64 duration)
{
    auto *row = new QTreeWidgetItem(m_playTree);
    row->setIcon(0, zplaylistsettingdlg::iconFor(item->iconPath()));
    row->setData(0, Qt::UserRole, zplaylistsettingdlg::nodeData(item));
    const ZMediaGroup *group = item->parentGroup();
    row->setText(1, QLatin1Char('[') + (group ? group->name() : QString()) + QLatin1Char(']') + item->name());
    row->setData(2, zplaylistsettingdlg::TypeRole, playTimeType);
    row->setData(2, zplaylistsettingdlg::TimesRole, qMax(1, times));
    row->setData(2, zplaylistsettingdlg::DurationRole, duration);
    row->setTextAlignment(2, Qt::AlignCenter);
    setPlayTimeText(row);
    zplaylistsettingdlg::applyStateLook(row, item, false);
    return row;
}

void ZPlayListSettingDlg::appendMediaEntry(ZMediaItemBase *item)
{
    const qint64 duration = item->duration() < 1 ? zplaylistsettingdlg::DefaultDurationMs : item->duration();
    QTreeWidgetItem *row = addEntryRow(item, 1, 1, duration);
    m_playTree->setCurrentItem(row);
    showEntry(row);
}

void ZPlayListSettingDlg::setPlayTimeText(QTreeWidgetItem *row)
{
    if (row->data(2, zplaylistsettingdlg::TypeRole).toInt() != 0)
        row->setText(2, formatDurationMs(row->data(2, zplaylistsettingdlg::DurationRole).toLongLong()));
    else
        row->setText(2, QString::number(row->data(2, zplaylistsettingdlg::TimesRole).toInt()) + tr("次"));
}

ZMediaItemBase *ZPlayListSettingDlg::rowMedia(const QTreeWidgetItem *row)
{
    if (!row)
        return nullptr;
    const QString guid = row->data(0, Qt::UserRole).toString();
    return guid.isEmpty() ? nullptr : dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
}

void ZPlayListSettingDlg::onMoveToRight()
{
    for (QTreeWidgetItem *row : m_mediaTree->selectedItems()) {
        if (ZMediaItemBase *item = rowMedia(row))
            appendMediaEntry(item);
    }
}

void ZPlayListSettingDlg::resizeEvent(QResizeEvent *event)
{
    const int scrollBar = m_playTree->verticalScrollBar()->width();
    m_mediaTree->setColumnWidth(0, 310);
    m_mediaTree->setColumnWidth(1, 70);
    m_mediaTree->setColumnWidth(2, qMax(0, m_mediaTree->width() - scrollBar - 380));
    m_playTree->setColumnWidth(0, 20);
    m_playTree->setColumnWidth(1, 270);
    m_playTree->setColumnWidth(2, qMax(0, m_playTree->width() - scrollBar - 300));
    ZDialogContentBase::resizeEvent(event);
}

void ZPlayListSettingDlg::onMoveToLeft()
{
    qDeleteAll(m_playTree->selectedItems());
    if (m_playTree->topLevelItemCount() > 0) {
        m_playTree->setCurrentItem(m_playTree->topLevelItem(0));
        showEntry(m_playTree->topLevelItem(0));
    }
}

void ZPlayListSettingDlg::onMoveUp()
{
    QTreeWidgetItem *row = m_playTree->currentItem();
    const int index = row ? m_playTree->indexOfTopLevelItem(row) : -1;
    if (index <= 0)
        return;
    m_playTree->takeTopLevelItem(index);
    m_playTree->insertTopLevelItem(index - 1, row);
    m_playTree->setCurrentItem(row);
}

void ZPlayListSettingDlg::onMoveDown()
{
    QTreeWidgetItem *row = m_playTree->currentItem();
    const int index = row ? m_playTree->indexOfTopLevelItem(row) : -1;
    if (index < 0 || index >= m_playTree->topLevelItemCount() - 1)
        return;
    m_playTree->takeTopLevelItem(index);
    m_playTree->insertTopLevelItem(index + 1, row);
    m_playTree->setCurrentItem(row);
}

void ZPlayListSettingDlg::onNameEdit(const QString &text)
{
    const bool empty = text.trimmed().isEmpty();
    m_tip->setVisible(empty);
    if (ZFrameDialog *frame = frameDialog()) {
        if (QAbstractButton *ok = frame->button(ZFrameDialog::Ok))
            ok->setEnabled(!empty);
    }
}

void ZPlayListSettingDlg::onPlayTreeItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    showEntry(item);
}

void ZPlayListSettingDlg::onItemSelectionChanged()
{
    m_editor->setVisible(m_playTree->selectedItems().size() == 1);
}

void ZPlayListSettingDlg::onMediaTreeItemDoubleClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(item)
    Q_UNUSED(column)
    onMoveToRight();
}

void ZPlayListSettingDlg::onChkMatchingSystemTime(bool on)
{
    m_matchingSystemTime = on;
}

void ZPlayListSettingDlg::showEntry(QTreeWidgetItem *row)
{
    const ZMediaItemBase *item = rowMedia(row);
    if (!item)
        return;
    blockEditorSignals(true);
    QString name = item->name();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot);
    const qint64 duration = row->data(2, zplaylistsettingdlg::DurationRole).toLongLong();
    if (item->mediaType() == MT_Picture) {
        m_pages->setCurrentIndex(1);
        m_namePicDisplay->setText(elideText(name, m_namePicDisplay->font(), 250));
        m_namePicDisplay->setToolTip(name);
        m_remainTime->setTime(zplaylistsettingdlg::timeOf(duration));
    } else {
        m_pages->setCurrentIndex(0);
        m_nameDisplay->setText(elideText(name, m_nameDisplay->font(), 250));
        m_nameDisplay->setToolTip(name);
        const bool byTime = row->data(2, zplaylistsettingdlg::TypeRole).toInt() != 0;
        m_byTime->setChecked(byTime);
        m_byTimes->setChecked(!byTime);
        m_times->setEnabled(!byTime);
        m_playTime->setEnabled(byTime);
        m_times->setValue(row->data(2, zplaylistsettingdlg::TimesRole).toInt());
        m_playTime->setTime(zplaylistsettingdlg::timeOf(duration));
    }
    blockEditorSignals(false);
}

void ZPlayListSettingDlg::blockEditorSignals(bool on)
{
    for (QObject *editor : std::initializer_list<QObject *>{m_byTimes, m_times, m_byTime, m_playTime, m_remainTime,
                                                            m_samePlayTime})
        editor->blockSignals(on);
}

void ZPlayListSettingDlg::onUpdateCurrentItemData()
{
    QTreeWidgetItem *row = m_playTree->currentItem();
    const ZMediaItemBase *item = rowMedia(row);
    if (!item)
        return;
    if (item->mediaType() == MT_Picture) {
        row->setData(2, zplaylistsettingdlg::TypeRole, 1);
        row->setData(2, zplaylistsettingdlg::TimesRole, 1);
        row->setData(2, zplaylistsettingdlg::DurationRole, zplaylistsettingdlg::msOf(m_remainTime->time()));
    } else {
        const bool byTimes = m_byTimes->isChecked();
        row->setData(2, zplaylistsettingdlg::TimesRole, m_times->value());
        row->setData(2, zplaylistsettingdlg::DurationRole, zplaylistsettingdlg::msOf(m_playTime->time()));
        row->setData(2, zplaylistsettingdlg::TypeRole, byTimes ? 0 : 1);
        m_times->setEnabled(byTimes);
        m_playTime->setEnabled(!byTimes);
    }
    setPlayTimeText(row);
    onUseSamePlayTime();
}

void ZPlayListSettingDlg::onUseSamePlayTime()
{
    QTreeWidgetItem *current = m_playTree->currentItem();
    const ZMediaItemBase *item = rowMedia(current);
    if (!m_samePlayTime->isChecked() || !item || item->mediaType() != MT_Picture)
        return;
    const QVariant duration = current->data(2, zplaylistsettingdlg::DurationRole);
    for (int i = m_playTree->indexOfTopLevelItem(current) + 1; i < m_playTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_playTree->topLevelItem(i);
        const ZMediaItemBase *other = rowMedia(row);
        if (!other || other->mediaType() != MT_Picture)
            continue;
        row->setData(2, zplaylistsettingdlg::DurationRole, duration);
        setPlayTimeText(row);
    }
}
