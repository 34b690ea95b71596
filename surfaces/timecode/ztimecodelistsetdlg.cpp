#include "surfaces/timecode/ztimecodelistsetdlg.h"

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextStream>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <limits>

#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/toolkit/widgets/zplaylistedittreewidget.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "model/media/zmediatypes.h"

namespace ztimecodelistsetdlg {

namespace {

const int kPreplanType = MT_PrePlan;
const int kPreplanGroupBit = 8;

const char *const kTreeStyle =
    "QTreeWidget{border:1px solid #3e4453;background:#0e111c;color:#EEEEEE;}"
    "QTreeWidget::item{min-height:30px;}"
    "QTreeWidget::item:hover{background:rgba(19,50,79,80);}"
    "QTreeWidget::item:selected{background:rgb(19,50,79);}"
    "QTreeWidget::item:selected:!active{background:rgb(19,50,79);color:white;}"
    "QTreeWidget::branch:closed:has-children{image:url(:/groupnavi/Resources/GroupNavi/btn_closefile1.png);}"
    "QTreeWidget::branch:open:has-children{image:url(:/groupnavi/Resources/GroupNavi/btn_openfile3.png);}";

const char *const kCellStyle =
    "QLabel{background:#0e111c;color:#EEEEEE;}"
    "QTimeEdit{color:#EEEEEE;background:#0b0b0b;border:1px solid rgb(62,68,83);border-radius:2px;}"
    "QTimeEdit:disabled{color:grey;}"
    "QTimeEdit::up-button{image:url(:/dialog/Resources/dialog/timeedit_down_nor.png);}"
    "QTimeEdit::up-button:pressed{image:url(:/dialog/Resources/dialog/timeedit_down_pre.png);}"
    "QTimeEdit::up-button:hover{image:url(:/dialog/Resources/dialog/timeedit_down_hot.png);}"
    "QTimeEdit::down-button{image:url(:/dialog/Resources/dialog/timeedit_up_nor.png);}"
    "QTimeEdit::down-button:pressed{image:url(:/dialog/Resources/dialog/timeedit_up_pre.png);}"
    "QTimeEdit::down-button:hover{image:url(:/dialog/Resources/dialog/timeedit_up_hot.png);}";

// 0 unavailable, 1 ready, 2 neither.
int lookOf(ZMediaItemBase *item)
{
    const int init = item->initState();
    if (init == 1 || init == 4 || item->sourceState() == 6)
        return 0;
    return init == 3 ? 1 : 2;
}

void applyLook(QTreeWidgetItem *row, ZMediaItemBase *item, bool markUnknown)
{
    switch (lookOf(item)) {
    case 0:
        row->setIcon(0, QIcon(item->displayThumbnail()));
        row->setForeground(0, QColor(255, 0, 0));
        row->setForeground(1, QColor(255, 0, 0));
        if (markUnknown)
            row->setText(1, ZTimeCodeListSetDlg::tr("未知"));
        break;
    case 1:
        row->setIcon(0, QIcon(item->displayThumbnail().scaled(48, 28, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        row->setForeground(0, QColor(Qt::white));
        row->setForeground(1, QColor(Qt::white));
        break;
    default:
        break;
    }
}

// A part of an imported time: beyond 32 bits, or unreadable, it counts 0.
qint64 timePart(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return 0;
    return value;
}

} // namespace

QList<qint64> importedTimes(const QString &text)
{
    QList<qint64> times;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        for (const QString &field : line.split(QLatin1Char('\t'))) {
            if (field.count(QLatin1Char(':')) != 3)
                continue;
            const QStringList parts = field.split(QLatin1Char(':'));
            times.append(timePart(parts.at(0)) * 3600000 + timePart(parts.at(1)) * 60000 + timePart(parts.at(2)) * 1000
                         + timePart(parts.at(3)));
            break;
        }
    }
    return times;
}

} // namespace ztimecodelistsetdlg

using namespace ztimecodelistsetdlg;
using ZUILIB::ZToolButton;

ZTimeCodeTimeEditWidegt::ZTimeCodeTimeEditWidegt(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZTimeCodeTimeEditWidegt"));
    setWindowTitle(objectName());
    resize(197, 54);
    setStyleSheet(QLatin1String(kCellStyle));
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 5, 0, 5);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_frame);
    m_edit = new QTimeEdit(m_frame);
    m_edit->setObjectName(QStringLiteral("timeEdit"));
    m_edit->setGeometry(0, 0, 120, 22);
    m_edit->setDisplayFormat(QStringLiteral("HH:mm:ss:zzz"));
    m_label = new QLabel(m_frame);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry(0, 0, 100, 16);
    m_label->setIndent(8);
    m_label->setText(QStringLiteral("--:--:--:---"));
    showEditor(false);
    connect(m_edit, &QTimeEdit::timeChanged, this, &ZTimeCodeTimeEditWidegt::timeChange);
}

void ZTimeCodeTimeEditWidegt::showEditor(bool shown)
{
    m_label->setVisible(!shown);
    m_edit->setVisible(shown);
}

void ZTimeCodeTimeEditWidegt::setTime(qint64 ms)
{
    if (ms == -1) {
        showEditor(false);
        m_time = -1;
        return;
    }
    const QSignalBlocker quiet(m_edit);
    m_edit->setTime(QTime(0, 0).addMSecs(qint32(ms)));
    showEditor(true);
    m_time = ms;
}

void ZTimeCodeTimeEditWidegt::timeChange()
{
    m_time = m_edit->time().msecsSinceStartOfDay();
    showEditor(true);
}

void ZTimeCodeTimeEditWidegt::timeEditClearFocus()
{
    m_edit->clearFocus();
}

void ZTimeCodeTimeEditWidegt::mousePressEvent(QMouseEvent *event)
{
    if (m_label->isVisible()) {
        showEditor(true);
        m_time = 0;
    }
    QWidget::mousePressEvent(event);
}

void ZTimeCodeTimeEditWidegt::resizeEvent(QResizeEvent *event)
{
    m_edit->setFixedSize(m_frame->size());
    m_label->setFixedSize(m_frame->size());
    QWidget::resizeEvent(event);
}

ZTimeCodeListSetDlg::ZTimeCodeListSetDlg(const QString &initialName, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_initialName(initialName)
{
    setObjectName(QStringLiteral("ZTimeCodeListSetDlg"));
    setWindowTitle(objectName());
    resize(922, 598);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(10);
    outer->setContentsMargins(5, 5, 5, 5);

    auto *nameRow = new QHBoxLayout;
    nameRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto *caption = new QLabel(tr("名称:"), this);
    caption->setObjectName(QStringLiteral("label"));
    caption->setFixedHeight(22);
    caption->setStyleSheet(QStringLiteral("color:rgb(238,238,238);"));
    m_name = new QLineEdit(tr("序列"), this);
    m_name->setObjectName(QStringLiteral("lineEdit_name"));
    m_name->setFixedSize(200, 22);
    m_tip = new QLabel(tr("名称不能为空"), this);
    m_tip->setObjectName(QStringLiteral("tip"));
    m_tip->setStyleSheet(QStringLiteral("color:rgb(170,0,0);"));
    m_tip->hide();
    nameRow->addWidget(caption);
    nameRow->addWidget(m_name);
    nameRow->addWidget(m_tip);
    nameRow->addStretch(1);
    outer->addLayout(nameRow);

    auto *columns = new QHBoxLayout;
    columns->setObjectName(QStringLiteral("horizontalLayout_2"));
    columns->setSpacing(10);
    const auto setUpTree = [](QTreeWidget *tree, int indentation) {
        tree->setHeaderHidden(true);
        tree->setColumnCount(3);
        tree->setHeaderLabels({tr("类型"), tr("名称"), tr("时长")});
        tree->setFixedSize(400, 510);
        tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->setFocusPolicy(Qt::NoFocus);
        tree->setIndentation(indentation);
        tree->setIconSize(QSize(48, 28));
        tree->setStyleSheet(QLatin1String(kTreeStyle));
    };

    auto *left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("verticalLayout"));
    left->setSpacing(10);
    auto *treeCaption = new QLabel(tr("预案列表"), this);
    treeCaption->setObjectName(QStringLiteral("label_2"));
    treeCaption->setStyleSheet(QStringLiteral("color:rgb(238,238,238);"));
    m_mediaTree = new QTreeWidget(this);
    m_mediaTree->setObjectName(QStringLiteral("mediaTree"));
    setUpTree(m_mediaTree, 18);
    m_mediaTree->setFrameShape(QFrame::NoFrame);
    m_mediaTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_mediaTree->setRootIsDecorated(true);
    left->addWidget(treeCaption);
    left->addWidget(m_mediaTree);
    left->addStretch(1);

    auto *middle = new QVBoxLayout;
    middle->setObjectName(QStringLiteral("verticalLayout_4"));
    middle->setSpacing(6);
    middle->addStretch(1);
    ZToolButton *toRight = moveButton(QStringLiteral("btnMoveToRight"), QStringLiteral(">>"));
    ZToolButton *toLeft = moveButton(QStringLiteral("btnMoveToLeft"), QStringLiteral("<<"));
    ZToolButton *up = moveButton(QStringLiteral("btnMoveUp"), tr("上移"));
    ZToolButton *down = moveButton(QStringLiteral("btnMoveDown"), tr("下移"));
    for (ZToolButton *button : {toRight, toLeft, up, down})
        middle->addWidget(button);
    middle->addStretch(1);

    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout_2"));
    right->setSpacing(10);
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("frame"));
    header->setFrameShape(QFrame::StyledPanel);
    header->setFrameShadow(QFrame::Raised);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    headerRow->setSpacing(0);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto *playCaption = new QLabel(tr("已选择预案"), header);
    playCaption->setObjectName(QStringLiteral("label_3"));
    playCaption->setStyleSheet(QStringLiteral("color:rgb(238,238,238);"));
    m_import = new ZToolButton(header);
    m_import->setObjectName(QStringLiteral("btnImport"));
    m_import->setFixedSize(18, 18);
    m_import->setToolTip(tr("导入文件"));
    ZUILIB::setButtonImageFile(m_import, QStringLiteral(":/dialog/Resources/dialog/btn_daoru_dis_nor_hot_pre.png"));
    headerRow->addWidget(playCaption);
    headerRow->addWidget(m_import);
    m_playTree = new ZPlayListEditTreeWidget(this);
    m_playTree->setObjectName(QStringLiteral("playTree"));
    setUpTree(m_playTree, 20);
    m_playTree->setRootIsDecorated(false);
    right->addWidget(header);
    right->addWidget(m_playTree);
    right->addStretch(1);

    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    outer->addLayout(columns);

    connect(toRight, &QAbstractButton::clicked, this, &ZTimeCodeListSetDlg::onMoveToRight);
    connect(toLeft, &QAbstractButton::clicked, this, &ZTimeCodeListSetDlg::onMoveToLeft);
    connect(up, &QAbstractButton::clicked, this, &ZTimeCodeListSetDlg::onMoveUp);
    connect(down, &QAbstractButton::clicked, this, &ZTimeCodeListSetDlg::onMoveDown);
    connect(m_import, &QAbstractButton::clicked, this, &ZTimeCodeListSetDlg::onImportClicked);
    connect(m_name, &QLineEdit::textChanged, this, &ZTimeCodeListSetDlg::onNameEdit);
    connect(m_mediaTree, &QTreeWidget::itemDoubleClicked, this, &ZTimeCodeListSetDlg::onMediaTreeItemDoubleClicked);
    connect(m_playTree, &QTreeWidget::currentItemChanged, this, &ZTimeCodeListSetDlg::onPlayTreeItemChanged);
}

ZToolButton *ZTimeCodeListSetDlg::moveButton(const QString &name, const QString &text)
{
    auto *button = new ZToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setMinimumSize(76, 23);
    ZUILIB::setButtonImageWithLayout(
        button, QImage(QStringLiteral(":/effect/Resources/effect/btn_centre_caokong_dis_nor_hot_press.png")), {}, {});
    return button;
}

QTreeWidget *ZTimeCodeListSetDlg::playTree() const
{
    return m_playTree;
}

ZTimeCodeTimeEditWidegt *ZTimeCodeListSetDlg::timeCell(int row) const
{
    QTreeWidgetItem *item = m_playTree->topLevelItem(row);
    return item ? qobject_cast<ZTimeCodeTimeEditWidegt *>(m_playTree->itemWidget(item, 2)) : nullptr;
}

void ZTimeCodeListSetDlg::fillMediaTree()
{
    m_mediaTree->clear();
    ZMediaManager *library = ZMediaManager::instance();
    if (!library)
        return;
    for (ZMediaGroup *group : library->topGroups()) {
        if (!(group->groupType() & kPreplanGroupBit))
            continue;
        fillGroup(group, nullptr);
        for (int i = 0; i < m_mediaTree->topLevelItemCount(); ++i)
            m_mediaTree->topLevelItem(i)->setExpanded(true);
    }
}

void ZTimeCodeListSetDlg::fillGroup(ZMediaGroup *group, QTreeWidgetItem *parent)
{
    const auto place = [this, parent](QTreeWidgetItem *row) {
        if (parent)
            parent->addChild(row);
        else
            m_mediaTree->addTopLevelItem(row);
    };
    for (ZMediaNode *child : group->children()) {
        if (auto *sub = qobject_cast<ZMediaGroup *>(child)) {
            if (!sub->isVisible())
                continue;
            auto *row = new QTreeWidgetItem;
            row->setText(0, sub->name());
            row->setData(0, Qt::UserRole, sub->guid());
            place(row);
            fillGroup(sub, row);
        } else if (auto *item = qobject_cast<ZMediaItemBase *>(child)) {
            if (item->mediaType() != kPreplanType)
                continue;
            auto *row = new QTreeWidgetItem;
            row->setText(0, item->name());
            row->setData(0, Qt::UserRole, item->guid());
            applyLook(row, item, true);
            place(row);
        }
    }
}

ZTimeCodeTimeEditWidegt *ZTimeCodeListSetDlg::makeTimeCell(qint64 time)
{
    auto *cell = new ZTimeCodeTimeEditWidegt(this);
    cell->timeEdit()->setDisplayFormat(QStringLiteral("HH:mm:ss:zzz"));
    cell->setTime(time);
    connect(m_mediaTree, &QTreeWidget::itemPressed, cell, &ZTimeCodeTimeEditWidegt::timeEditClearFocus);
    connect(m_playTree, &QTreeWidget::itemPressed, cell, &ZTimeCodeTimeEditWidegt::timeEditClearFocus);
    // A press anywhere in the cell makes its row current, so its editor takes input
    cell->installEventFilter(this);
    for (QWidget *part : cell->findChildren<QWidget *>())
        part->installEventFilter(this);
    return cell;
}

void ZTimeCodeListSetDlg::addPlayRow(ZMediaItemBase *preplan, qint64 time, int index)
{
    auto *row = new QTreeWidgetItem;
    row->setData(0, Qt::UserRole, preplan->guid());
    row->setIcon(0, QIcon(preplan->displayThumbnail().scaled(48, 28, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    ZMediaGroup *group = preplan->parentGroup();
    row->setText(1, QLatin1Char('[') + (group ? group->name() : QString()) + QLatin1Char(']') + preplan->name());
    if (index < 0)
        m_playTree->addTopLevelItem(row);
    else
        m_playTree->insertTopLevelItem(index, row);
    ZTimeCodeTimeEditWidegt *cell = makeTimeCell(time);
    m_playTree->setItemWidget(row, 2, cell);
    cell->timeEdit()->setReadOnly(m_playTree->currentItem() != row);
    applyLook(row, preplan, false);
}

void ZTimeCodeListSetDlg::onMoveToRight()
{
    for (QTreeWidgetItem *row : m_mediaTree->selectedItems()) {
        // Rows hold GUIDs: a pre-plan removed meanwhile is skipped
        auto *item = dynamic_cast<ZMediaItemBase *>(
            ZSafeObjectRegistry::instance()->find(row->data(0, Qt::UserRole).toString()));
        if (item)
            addPlayRow(item, -1);
    }
}

void ZTimeCodeListSetDlg::onMediaTreeItemDoubleClicked(QTreeWidgetItem *, int)
{
    onMoveToRight();
}

void ZTimeCodeListSetDlg::onMoveToLeft()
{
    const QList<QTreeWidgetItem *> rows = m_playTree->selectedItems();
    for (QTreeWidgetItem *row : rows)
        delete row;
}

void ZTimeCodeListSetDlg::onMoveUp()
{
    QTreeWidgetItem *row = m_playTree->currentItem();
    if (!row)
        return;
    const int index = m_playTree->indexOfTopLevelItem(row);
    if (index <= 0)
        return;
    ZTimeCodeTimeEditWidegt *cell = timeCell(index);
    const qint64 time = cell ? cell->time() : -1;
    m_playTree->takeTopLevelItem(index);
    m_playTree->insertTopLevelItem(index - 1, row);
    m_playTree->setCurrentItem(row);
    m_playTree->setItemWidget(row, 2, makeTimeCell(time));
}

void ZTimeCodeListSetDlg::onMoveDown()
{
    QTreeWidgetItem *row = m_playTree->currentItem();
    if (!row)
        return;
    const int index = m_playTree->indexOfTopLevelItem(row);
    if (index < 0 || index >= m_playTree->topLevelItemCount() - 1)
        return;
    ZTimeCodeTimeEditWidegt *cell = timeCell(index);
    const qint64 time = cell ? cell->time() : -1;
    m_playTree->takeTopLevelItem(index);
    m_playTree->insertTopLevelItem(index + 1, row);
    m_playTree->setCurrentItem(row);
    m_playTree->setItemWidget(row, 2, makeTimeCell(time));
}

void ZTimeCodeListSetDlg::onNameEdit(const QString &text)
{
    const bool blank = text.trimmed().isEmpty();
    m_tip->setVisible(blank);
    if (ZFrameDialog *frame = frameDialog()) {
        if (QAbstractButton *ok = frame->button(ZFrameDialog::Ok))
            ok->setEnabled(!blank);
    }
}

void ZTimeCodeListSetDlg::onPlayTreeItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    const auto cellOf = [this](QTreeWidgetItem *row) {
        return row ? qobject_cast<ZTimeCodeTimeEditWidegt *>(m_playTree->itemWidget(row, 2)) : nullptr;
    };
    if (ZTimeCodeTimeEditWidegt *cell = cellOf(previous))
        cell->timeEdit()->setReadOnly(true);
    if (ZTimeCodeTimeEditWidegt *cell = cellOf(current))
        cell->timeEdit()->setReadOnly(false);
}

bool ZTimeCodeListSetDlg::importTimes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    const int rows = m_playTree->topLevelItemCount();
    int given = 0;
    // Reading stops once every row has its time
    while (given < rows && !stream.atEnd()) {
        const QList<qint64> times = importedTimes(stream.readLine());
        if (times.isEmpty())
            continue;
        if (ZTimeCodeTimeEditWidegt *cell = timeCell(given))
            cell->setTime(times.first());
        ++given;
    }
    return true;
}

void ZTimeCodeListSetDlg::onImportClicked()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("导入文件"), QStringLiteral("."), QStringLiteral("CSV(*.csv)"));
    if (!path.isEmpty())
        importTimes(path);
}

bool ZTimeCodeListSetDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (QObject *at = watched; at; at = at->parent()) {
            auto *cell = qobject_cast<ZTimeCodeTimeEditWidegt *>(at);
            if (!cell)
                continue;
            for (int row = 0; row < m_playTree->topLevelItemCount(); ++row) {
                if (timeCell(row) == cell && m_playTree->currentItem() != m_playTree->topLevelItem(row))
                    m_playTree->setCurrentItem(m_playTree->topLevelItem(row));
            }
            break;
        }
    }
    return ZDialogContentBase::eventFilter(watched, event);
}

void ZTimeCodeListSetDlg::resizeEvent(QResizeEvent *event)
{
    const int bar = m_playTree->verticalScrollBar()->width();
    m_mediaTree->setColumnWidth(0, 310);
    m_mediaTree->setColumnWidth(1, 70);
    m_mediaTree->setColumnWidth(2, m_mediaTree->width() - bar - 380);
    m_playTree->setColumnWidth(0, 70);
    m_playTree->setColumnWidth(1, 205);
    m_playTree->setColumnWidth(2, m_playTree->width() - bar - 295);
    ZDialogContentBase::resizeEvent(event);
}

void ZTimeCodeListSetDlg::setParam(void *param)
{
    fillMediaTree();
    const auto *sequence = static_cast<const st_TimeCodeSequenceStru *>(param);
    if (!sequence)
        return;
    m_name->setText(sequence->name);
    onNameEdit(m_name->text());
    for (const st_TimeCodeSequenceItemStru &item : sequence->items) {
        if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(item.resourceId)))
            addPlayRow(preplan, item.time);
    }
}

void ZTimeCodeListSetDlg::getParam(void *result)
{
    auto *sequence = static_cast<st_TimeCodeSequenceStru *>(result);
    if (!sequence)
        return;
    sequence->name = m_name->text();
    for (int row = 0; row < m_playTree->topLevelItemCount(); ++row) {
        const QString guid = m_playTree->topLevelItem(row)->data(0, Qt::UserRole).toString();
        // A pre-plan destroyed while the dialog was open is left out
        if (!ZSafeObjectRegistry::instance()->find(guid))
            continue;
        ZTimeCodeTimeEditWidegt *cell = timeCell(row);
        sequence->items.append({guid, cell ? cell->time() : -1});
    }
}

bool ZTimeCodeListSetDlg::onOk()
{
    const QString name = m_name->text();
    QString refusal;
    if (name.trimmed().isEmpty()) {
        refusal = tr("序列名称为空");
    } else {
        for (const TimeCodePreplansOrder__ &order : ZTimeCodeManager::instance()->timeCodePreplansOrders()) {
            if (order.name == m_initialName)
                continue;
            if (order.name == name) {
                refusal = tr("与其他时间码序列名称相同");
                break;
            }
        }
    }
    if (refusal.isEmpty())
        return true;
    ZTipDlg::information(this, tr("保存时间码序列"), refusal, ZTipDlg::Ok);
    return false;
}
