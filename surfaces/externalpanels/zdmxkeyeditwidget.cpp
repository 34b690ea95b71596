#include "surfaces/externalpanels/zdmxkeyeditwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "surfaces/externalpanels/zdmxspinbox.h"
#include "drivers/external/zexternalcontroldatas.h"
#include "surfaces/externalpanels/zexternalcontrolpages.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zdmxkeyeditwidget {
constexpr int ClearButtonSize = 14;
constexpr int HeaderHeight = 30;
const char *const ModeBoxProperty = "actionId";
} // namespace zdmxkeyeditwidget

using namespace zdmxkeyeditwidget;

ZDmxKeyEditWidget::ZDmxKeyEditWidget(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_snapshot(ZDmxManager::instance()->invokeConfs())
{
    setObjectName(QStringLiteral("ZDmxKeyEditWidget"));
    setWindowTitle(tr("ZDmxKeyEditWidget"));
    buildForm();
    QMetaObject::connectSlotsByName(this);
    connect(m_study, &QAbstractButton::toggled, this, &ZDmxKeyEditWidget::onStudyToggled);
    connect(m_clear, &QAbstractButton::clicked, this, &ZDmxKeyEditWidget::onClearBtnClicked);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &ZDmxKeyEditWidget::onTableScrolled);
    connect(ZDmxManager::instance(), &ZDmxManager::channelStudy, this, &ZDmxKeyEditWidget::onChannelStudy);
    onStudyToggled(false);
}

ZDmxKeyEditWidget::~ZDmxKeyEditWidget()
{
    ZDmxManager *manager = ZDmxManager::instance();
    if (manager->invokeConfs() != m_snapshot)
        manager->saveConfig(QString());
    manager->setStudying(false);
    manager->setStudyAccepting(false);
}

void ZDmxKeyEditWidget::runDialog(QWidget *parent)
{
    auto *page = new ZDmxKeyEditWidget;
    page->initTabs(0);
    runMappingDialog(tr("DMX映射"), page, parent);
}

void ZDmxKeyEditWidget::buildForm()
{
    setFixedSize(675, 472);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    QWidget *bar = makeMappingTabBar(this, tr("学习"), &m_tabs, &m_study);
    column->addWidget(bar);

    auto *body = new QHBoxLayout;
    body->setObjectName(QStringLiteral("horizontalLayout_3"));
    body->setSpacing(12);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setFixedWidth(160);
    m_list->setStyleSheet(QStringLiteral("QListWidget{border:1px solid #666666;}QListWidget::item{height:30px;}"
                                         "QListWidget::item:selected{background:#255085;}"));
    body->addWidget(m_list);
    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout"));
    right->setSpacing(6);
    m_table = makeMappingTable(this);
    right->addWidget(m_table);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottom->setSpacing(9);
    auto *label = new QLabel(tr("通道："), this);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumWidth(60);
    bottom->addWidget(label);
    m_channel = new ZDmxSpinBox(this);
    m_channel->setObjectName(QStringLiteral("sbCh"));
    m_channel->setFixedWidth(120);
    m_channel->setRange(0, 512);
    bottom->addWidget(m_channel);
    m_tip = new QLabel(tr("回车确认通道选择"), this);
    m_tip->setObjectName(QStringLiteral("lbTip"));
    m_tip->setStyleSheet(QStringLiteral("color:#999999"));
    bottom->addWidget(m_tip);
    bottom->addStretch();
    m_groupTip = new QLabel(tr("注：面向当前选中预案组"), this);
    m_groupTip->setObjectName(QStringLiteral("lbTip_2"));
    m_groupTip->setStyleSheet(QStringLiteral("color:#999999"));
    bottom->addWidget(m_groupTip);
    right->addLayout(bottom);
    body->addLayout(right);
    column->addLayout(body);

    m_clear = makeClearButton(m_table);
    hideClearButton();
}

void ZDmxKeyEditWidget::initTabs(int index)
{
    // No tab of effect parameters
    const int current = fillGroupTabs(m_tabs, {1}, index);
    if (m_tabs->currentIndex() == current)
        on_tabWidget_currentChanged(current);
    else
        m_tabs->setCurrentIndex(current);
}

int ZDmxKeyEditWidget::currentGroup() const
{
    return groupOfTab(m_tabs, m_tabs->currentIndex());
}

void ZDmxKeyEditWidget::on_tabWidget_currentChanged(int index)
{
    hideClearButton();
    resetChannelBox();
    const int group = groupOfTab(m_tabs, index);
    if (group < 0 || group > 2)
        return;
    m_list->setVisible(group == 1);
    m_groupTip->setVisible(group == 2);
    if (group == 1)
        fillSubGroupList(group, 0);
    else
        fillTable(group, -1);
}

void ZDmxKeyEditWidget::fillSubGroupList(int group, int row)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (int subGroup : catalogue->subGroups(group))
            m_list->addItem(QStringLiteral("  ") + catalogue->subGroupName(subGroup));
    }
    if (row >= 0 && row < m_list->count())
        m_list->setCurrentRow(row);
}

void ZDmxKeyEditWidget::on_listWidget_currentRowChanged(int row)
{
    hideClearButton();
    resetChannelBox();
    const int group = currentGroup();
    const QList<int> subGroups = ZExternalControlDatas::instance()->subGroups(group);
    if (row >= 0 && row < subGroups.size())
        fillTable(group, subGroups.at(row));
}

void ZDmxKeyEditWidget::fillTable(int group, int subGroup)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    ZDmxManager *manager = ZDmxManager::instance();
    const QSignalBlocker blocker(m_table);
    m_table->setRowCount(0);
    m_table->setHorizontalHeaderLabels(
        {mappingRowIndent() + (group == 2 ? tr(" 预案序号") : tr(" 指令")), tr(" 模式"), tr(" 键值")});
    m_table->setColumnWidth(0, group == 1 ? 240 : 380);
    m_table->setColumnWidth(1, group == 1 ? 160 : 170);
    const bool learning = manager->studying();
    for (ExternalControlID id : catalogue->actions(group, subGroup)) {
        const st_DmxInvokeConfStru binding = manager->invokeConf(id);
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(mappingRowIndent() + catalogue->actionName(id)));
        m_table->setItem(row, 1, new QTableWidgetItem);
        if (binding.modeSelect) {
            QComboBox *mode = makeModeComboBox(m_table, row, binding.mode, learning, int(id));
            connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZDmxKeyEditWidget::onModeChanged);
        }
        auto *key = new QTableWidgetItem(ZDmxManager::channelText(binding.chno));
        key->setData(Qt::UserRole, int(id));
        key->setData(Qt::UserRole + 1, binding.chno);
        m_table->setItem(row, 2, key);
    }
}

QTableWidgetItem *ZDmxKeyEditWidget::currentKeyCell() const
{
    QTableWidgetItem *current = m_table->currentItem();
    return current ? m_table->item(current->row(), 2) : nullptr;
}

void ZDmxKeyEditWidget::placeClearButton(QTableWidgetItem *cell)
{
    const QRect rect = m_table->visualItemRect(cell);
    const int x = rect.left() + rect.width() - 28;
    const int y = rect.top() + (rect.height() - m_clear->height()) / 2 + HeaderHeight + 2;
    if (y < HeaderHeight) {
        hideClearButton();
    } else {
        m_clear->move(x, y);
        m_clear->show();
        m_clear->raise();
    }
    m_clearItem = cell;
    m_clear->setProperty("item", QVariant::fromValue(quintptr(cell)));
}

void ZDmxKeyEditWidget::hideClearButton()
{
    m_clear->move(-ClearButtonSize, -ClearButtonSize);
    m_clearItem = nullptr;
    m_clear->setProperty("item", QVariant::fromValue(quintptr(0)));
}

void ZDmxKeyEditWidget::showChannel(QTableWidgetItem *cell, int chno)
{
    cell->setData(Qt::UserRole + 1, chno);
    cell->setText(ZDmxManager::channelText(chno));
}

void ZDmxKeyEditWidget::refreshChannelBox(QTableWidgetItem *cell)
{
    bool ok = false;
    const int chno = cell->data(Qt::UserRole + 1).toInt(&ok);
    if (!ok)
        return;
    const QSignalBlocker blocker(m_channel);
    m_channel->setValue(chno + 1);
}

void ZDmxKeyEditWidget::resetChannelBox()
{
    const QSignalBlocker blocker(m_channel);
    m_channel->setValue(0);
}

void ZDmxKeyEditWidget::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    if (!current)
        return;
    QTableWidgetItem *cell = m_table->item(current->row(), 2);
    if (!cell || cell->text().trimmed().isEmpty()) {
        hideClearButton();
        resetChannelBox();
        return;
    }
    if (m_study->isChecked())
        placeClearButton(cell);
    else
        hideClearButton();
    refreshChannelBox(cell);
}

void ZDmxKeyEditWidget::onStudyToggled(bool checked)
{
    ZDmxManager *manager = ZDmxManager::instance();
    manager->setStudying(checked);
    manager->setStudyAccepting(checked);
    m_channel->setEnabled(checked);
    m_tip->setVisible(checked);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (QWidget *mode = m_table->cellWidget(row, 1))
            mode->setEnabled(checked);
    }
    QTableWidgetItem *cell = currentKeyCell();
    if (checked && cell && !cell->text().trimmed().isEmpty())
        placeClearButton(cell);
    else
        hideClearButton();
}

void ZDmxKeyEditWidget::onChannelStudy(int chno)
{
    if (m_study->isChecked() && m_table->currentItem())
        bindChannel(chno, true);
}

void ZDmxKeyEditWidget::on_sbCh_valueChanged(int val)
{
    if (!m_study->isChecked() || !m_table->currentItem())
        return;
    QTableWidgetItem *cell = currentKeyCell();
    const auto id = ExternalControlID(cell->data(Qt::UserRole).toInt());
    if (val - 1 == ZDmxManager::instance()->invokeConf(id).chno)
        return;
    if (val <= 0) {
        showChannel(cell, -1);
        hideClearButton();
        ZDmxManager::instance()->clearInvokeConf(id);
        return;
    }
    bindChannel(val - 1, false);
}

void ZDmxKeyEditWidget::bindChannel(int chno, bool learnt)
{
    QTableWidgetItem *cell = currentKeyCell();
    if (!cell || chno < 0 || chno > 511)
        return;
    ZDmxManager *manager = ZDmxManager::instance();
    const auto id = ExternalControlID(cell->data(Qt::UserRole).toInt());
    if (chno == manager->invokeConf(id).chno)
        return;
    if (manager->isChannelOccupied(id, chno)) {
        if (learnt)
            manager->setStudyAccepting(false);
        ZTipDlg::warning(this, tr("DMX映射"),
                         tr("键值%2已被\"%1\"指令占用！").arg(manager->bindingName(chno), ZDmxManager::channelText(chno)),
                         ZTipDlg::Ok);
        if (learnt)
            manager->setStudyAccepting(m_study->isChecked());
        refreshChannelBox(cell);
        if (cell->data(Qt::UserRole + 1).toInt() < 0)
            resetChannelBox();
        return;
    }
    showChannel(cell, chno);
    placeClearButton(cell);
    if (learnt)
        refreshChannelBox(cell);
    st_DmxInvokeConfStru binding = manager->invokeConf(id);
    binding.chno = chno;
    manager->setInvokeConf(id, binding);
}

void ZDmxKeyEditWidget::onClearBtnClicked()
{
    if (!m_clearItem)
        return;
    QTableWidgetItem *cell = m_clearItem;
    showChannel(cell, -1);
    hideClearButton();
    resetChannelBox();
    ZDmxManager::instance()->clearInvokeConf(ExternalControlID(cell->data(Qt::UserRole).toInt()));
}

void ZDmxKeyEditWidget::onModeChanged(int index)
{
    // The choice writes the action of its own row
    auto *mode = qobject_cast<QComboBox *>(sender());
    if (index < 0 || index > 2 || !mode)
        return;
    ZDmxManager *manager = ZDmxManager::instance();
    const auto id = ExternalControlID(mode->property(ModeBoxProperty).toInt());
    st_DmxInvokeConfStru binding = manager->invokeConf(id);
    binding.mode = index;
    manager->setInvokeConf(id, binding);
}

void ZDmxKeyEditWidget::onTableScrolled()
{
    if (m_clearItem)
        placeClearButton(m_clearItem);
}
