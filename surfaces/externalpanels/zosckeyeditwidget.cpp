#include "surfaces/externalpanels/zosckeyeditwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "drivers/external/zexternalcontroldatas.h"
#include "surfaces/externalpanels/zexternalcontrolpages.h"
#include "base/toolkit/uilib/ztoolbutton.h"

ZOscKeyEditWidget::ZOscKeyEditWidget(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_snapshot(ZOscManager::instance()->invokeConfs())
{
    setObjectName(QStringLiteral("ZOscKeyEditWidget"));
    buildForm();
    QMetaObject::connectSlotsByName(this);
    connect(m_study, &QAbstractButton::toggled, this, &ZOscKeyEditWidget::onStudyToggled);
}

ZOscKeyEditWidget::~ZOscKeyEditWidget()
{
    ZOscManager *manager = ZOscManager::instance();
    if (manager->invokeConfs() != m_snapshot)
        manager->save(QString());
}

void ZOscKeyEditWidget::runDialog(QWidget *parent)
{
    auto *page = new ZOscKeyEditWidget;
    page->initTabs(0);
    runMappingDialog(tr("OSC映射"), page, parent);
}

void ZOscKeyEditWidget::buildForm()
{
    setFixedSize(675, 473);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeMappingTabBar(this, tr("设置"), &m_tabs, &m_study));

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    m_list = makeGroupList(this);
    body->addWidget(m_list);
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    m_table = makeMappingTable(this);
    right->addWidget(m_table);
    right->addSpacing(8);
    auto *keyRow = new QHBoxLayout;
    keyRow->setSpacing(9);
    auto *label = new QLabel(tr("键值："), this);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumWidth(60);
    keyRow->addWidget(label);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("lineEdit"));
    m_address->setReadOnly(true);
    keyRow->addWidget(m_address);
    m_copy = new QPushButton(tr("复制"), this);
    m_copy->setObjectName(QStringLiteral("btnCopy"));
    m_copy->setMinimumWidth(64);
    keyRow->addWidget(m_copy);
    right->addLayout(keyRow);
    right->addSpacing(2);
    body->addLayout(right);
    column->addLayout(body);
}

void ZOscKeyEditWidget::initTabs(int index)
{
    // No tab of effect parameters
    const int current = fillGroupTabs(m_tabs, {1}, index);
    if (m_tabs->currentIndex() == current)
        on_tabWidget_currentChanged(current);
    else
        m_tabs->setCurrentIndex(current);
}

void ZOscKeyEditWidget::on_tabWidget_currentChanged(int index)
{
    const int group = groupOfTab(m_tabs, index);
    if (group < 0 || group > 2)
        return;
    m_list->setVisible(group == 1);
    if (group != 1)
        fillTable(group, -1);
}

void ZOscKeyEditWidget::on_listWidget_currentRowChanged(int row)
{
    const int group = groupOfTab(m_tabs, m_tabs->currentIndex());
    const QList<int> subGroups = ZExternalControlDatas::instance()->subGroups(group);
    if (row >= 0 && row < subGroups.size())
        fillTable(group, subGroups.at(row));
}

void ZOscKeyEditWidget::fillTable(int group, int subGroup)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    ZOscManager *manager = ZOscManager::instance();
    const QSignalBlocker blocker(m_table);
    m_table->setRowCount(0);
    m_table->setHorizontalHeaderLabels(
        {mappingRowIndent() + (group == 2 ? tr(" 预案序号") : tr(" 指令")), tr(" 模式"), tr(" 键值")});
    m_table->setColumnWidth(0, group == 1 ? 130 : 260);
    m_table->setColumnWidth(1, group == 1 ? 140 : 170);
    for (ExternalControlID id : catalogue->actions(group, subGroup)) {
        const OscInvokeConf conf = manager->invokeConf(id);
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(mappingRowIndent() + catalogue->actionName(id)));
        m_table->setItem(row, 1, new QTableWidgetItem);
        if (conf.modeSelect) {
            QComboBox *mode = makeModeComboBox(m_table, row, conf.mode, m_study->isChecked(), int(id));
            connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZOscKeyEditWidget::onModeChanged);
        }
        auto *key = new QTableWidgetItem(conf.address);
        key->setData(Qt::UserRole, int(id));
        key->setData(Qt::UserRole + 1, conf.address);
        m_table->setItem(row, 2, key);
    }
}

void ZOscKeyEditWidget::on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    if (!current)
        return;
    if (QTableWidgetItem *key = m_table->item(current->row(), 2))
        m_address->setText(key->text());
}

void ZOscKeyEditWidget::on_btnCopy_clicked()
{
    QApplication::clipboard()->setText(m_address->text());
}

void ZOscKeyEditWidget::onModeChanged(int index)
{
    // The choice writes the action of its own row
    auto *mode = qobject_cast<QComboBox *>(sender());
    if (index < 0 || index > 2 || !mode)
        return;
    ZOscManager *manager = ZOscManager::instance();
    const int id = mode->property("actionId").toInt();
    OscInvokeConf conf = manager->invokeConf(id);
    conf.mode = index;
    manager->setInvokeConf(id, conf);
}

void ZOscKeyEditWidget::onStudyToggled(bool checked)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (QWidget *mode = m_table->cellWidget(row, 1))
            mode->setEnabled(checked);
    }
}
