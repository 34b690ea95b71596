#include "zmidikeyeditwidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "zexternalcontroldatas.h"
#include "zexternalcontrolpages.h"
#include "ztipdlg.h"

namespace zmidikeyeditwidget {
const QString Indent = QStringLiteral("       ");
enum Column
{
    NameColumn,
    KeyColumn,
    LightColumn,
};
} // namespace zmidikeyeditwidget

namespace midipage = zmidikeyeditwidget;

ZMidiKeyEditWidget::ZMidiKeyEditWidget(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_snapshot(ZMidiExtrnalControlManager::instance()->invokeConfs())
{
    setObjectName(QStringLiteral("ZMidiKeyEditWidget"));
    setFixedSize(675, 472);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget::pane {margin-top: -1px;}QTabBar::tab {min-width:100px;}"));
    m_tabs->setFixedHeight(32);
    bar->addWidget(m_tabs, 1);
    m_clear = new QPushButton(tr("清除"), this);
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_clear->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_clear);
    m_study = new QPushButton(tr("学习"), this);
    m_study->setObjectName(QStringLiteral("btnStudy"));
    m_study->setCheckable(true);
    m_study->setStyleSheet(QStringLiteral("QPushButton:checked{background:#255085;}"));
    m_study->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_study);
    column->addLayout(bar);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setStyleSheet(QStringLiteral("QTableWidget{border:1px solid #48494c;outline:0px;}"
                                          "QTableView::item:selected{background:#255085; color:#eeeeee}"));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setFixedHeight(30);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_table);

    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { fillTable(groupOfTab(m_tabs, index)); });
    connect(m_study, &QAbstractButton::toggled, this, &ZMidiKeyEditWidget::onStudyToggled);
    connect(m_clear, &QAbstractButton::clicked, this, &ZMidiKeyEditWidget::onClearBtnClicked);
    connect(ZMidiExtrnalControlManager::instance(), &ZMidiExtrnalControlManager::channelStudy, this,
            &ZMidiKeyEditWidget::onChannelStudy);
}

ZMidiKeyEditWidget::~ZMidiKeyEditWidget()
{
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    if (manager->invokeConfs() != m_snapshot)
        manager->saveConfig(QString());
    manager->studying = false;
    manager->studyAccepting = false;
}

void ZMidiKeyEditWidget::runDialog(QWidget *parent)
{
    auto *page = new ZMidiKeyEditWidget;
    page->initTabs(0);
    runMappingDialog(tr("MIDI映射"), page, parent);
}

void ZMidiKeyEditWidget::initTabs(int index)
{
    const int current = fillGroupTabs(m_tabs, {}, index);
    m_tabs->setCurrentIndex(current);
    fillTable(groupOfTab(m_tabs, current));
}

void ZMidiKeyEditWidget::fillTable(int group)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    const QSignalBlocker blocker(m_table);
    m_table->setRowCount(0);
    const QString first = midipage::Indent + (group == 2 ? tr(" 预案序号") : tr(" 指令"));
    m_table->setHorizontalHeaderLabels({first, tr(" 键值"), tr(" 灯光")});
    m_table->setColumnWidth(midipage::NameColumn, 300);
    m_table->setColumnWidth(midipage::KeyColumn, 120);
    for (int subGroup : catalogue->subGroups(group)) {
        for (ExternalControlID id : catalogue->actions(group, subGroup)) {
            const int row = m_table->rowCount();
            m_table->insertRow(row);
            const QString prefix = subGroup >= 0 ? catalogue->subGroupName(subGroup) : QString();
            m_table->setItem(row, midipage::NameColumn, new QTableWidgetItem(midipage::Indent + prefix + catalogue->actionName(id)));
            auto *key = new QTableWidgetItem;
            key->setData(Qt::UserRole, int(id));
            m_table->setItem(row, midipage::KeyColumn, key);
            m_table->setItem(row, midipage::LightColumn, new QTableWidgetItem);
            showBinding(row, manager->invokeConf(id));
        }
    }
}

void ZMidiKeyEditWidget::showBinding(int row, const st_MidiInvokeConfStru &conf)
{
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    m_table->item(row, midipage::KeyColumn)->setText(ZMidiExtrnalControlManager::channelText(conf.chno));
    // The pad's statuses, and the colour of the first one
    QStringList statuses;
    QString firstColour;
    for (auto it = conf.statusClr.cbegin(); it != conf.statusClr.cend(); ++it) {
        const QString colour = manager->colorOf(it.value().second, it.value().first);
        statuses << manager->statusName(it.key());
        if (firstColour.isEmpty())
            firstColour = colour;
    }
    QTableWidgetItem *light = m_table->item(row, midipage::LightColumn);
    light->setText(statuses.join(QStringLiteral("  ")));
    light->setData(Qt::DecorationRole, firstColour.isEmpty() ? QVariant() : QVariant(QColor(firstColour)));
}

ExternalControlID ZMidiKeyEditWidget::currentAction() const
{
    const int row = m_table->currentRow();
    QTableWidgetItem *key = row >= 0 ? m_table->item(row, midipage::KeyColumn) : nullptr;
    return key ? ExternalControlID(key->data(Qt::UserRole).toInt()) : ECID_None;
}

void ZMidiKeyEditWidget::onStudyToggled(bool checked)
{
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    manager->studying = checked;
    manager->studyAccepting = checked;
}

void ZMidiKeyEditWidget::onChannelStudy(Channel_Midi key)
{
    const ExternalControlID id = currentAction();
    if (!m_study->isChecked() || id == ECID_None)
        return;
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    st_MidiInvokeConfStru conf = manager->invokeConf(id);
    if (conf.chno == key)
        return;
    if (manager->isChannelOccupied(id, key)) {
        // No further key arrives while the warning is open
        manager->studyAccepting = false;
        ZTipDlg::warning(this, tr("MIDI映射"),
                         tr("键值%2已被\"%1\"指令占用！")
                             .arg(manager->bindingName(key), ZMidiExtrnalControlManager::channelText(key)),
                         ZTipDlg::Ok);
        manager->studyAccepting = m_study->isChecked();
        return;
    }
    conf.chno = key;
    manager->setInvokeConf(id, conf);
    showBinding(m_table->currentRow(), conf);
}

void ZMidiKeyEditWidget::onClearBtnClicked()
{
    const ExternalControlID id = currentAction();
    if (id == ECID_None)
        return;
    ZMidiExtrnalControlManager *manager = ZMidiExtrnalControlManager::instance();
    st_MidiInvokeConfStru conf = manager->invokeConf(id);
    conf.chno = Channel_Midi();
    manager->setInvokeConf(id, conf);
    showBinding(m_table->currentRow(), conf);
}
