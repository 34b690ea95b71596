#include "surfaces/externalpanels/zexternalcontrolpages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

#include "surfaces/externalpanels/comboboxnowheel.h"
#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "drivers/external/zexternalcontroldatas.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

int fillGroupTabs(QTabWidget *tabs, const QList<int> &leftOut, int index)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    const QSignalBlocker blocker(tabs);
    while (tabs->count() > 0) {
        QWidget *page = tabs->widget(0);
        tabs->removeTab(0);
        delete page;
    }
    for (int group : catalogue->groups()) {
        if (leftOut.contains(group))
            continue;
        auto *page = new QWidget(tabs);
        page->setProperty("group", group);
        tabs->addTab(page, catalogue->groupName(group));
    }
    return index >= 0 && index < tabs->count() ? index : 0;
}

int groupOfTab(QTabWidget *tabs, int index)
{
    QWidget *page = tabs->widget(index);
    return page ? page->property("group").toInt() : -1;
}

void runMappingDialog(const QString &title, ZDialogContentBase *page, QWidget *parent)
{
    ZFrameDialog dialog(title, page, ZFrameDialog::StandardButtons(), parent);
    dialog.setMargin(25, 25, 25, 20);
    execFrameFor(dialog, nullptr);
}

QWidget *makeMappingTabBar(QWidget *page, const QString &studyTip, QTabWidget **tabs, ZUILIB::ZToolButton **study)
{
    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("widgetBk"));
    bar->setFixedHeight(32);
    bar->setStyleSheet(QStringLiteral("background:#252526"));
    auto *row = new QHBoxLayout(bar);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 12, 0);
    *tabs = new QTabWidget(bar);
    (*tabs)->setObjectName(QStringLiteral("tabWidget"));
    (*tabs)->setStyleSheet(QStringLiteral("QTabWidget::pane {margin-top: -1px;}QTabBar::tab {min-width:100px;}"));
    row->addWidget(*tabs);
    *study = new ZUILIB::ZToolButton(bar);
    (*study)->setObjectName(QStringLiteral("btnStudy"));
    (*study)->setFixedSize(20, 20);
    (*study)->setCheckable(true);
    (*study)->setFocusPolicy(Qt::NoFocus);
    (*study)->setToolTip(studyTip);
    const QImage off(QStringLiteral(":/dialog/Resources/dialog/btn_midiedit_dis_nor_hot_pre.png"));
    const QImage on(QStringLiteral(":/dialog/Resources/dialog/btn_selmidiedit_dis_nor_hot_pre.png"));
    if (!off.isNull() && !on.isNull())
        ZUILIB::setCheckedImages(*study, off, on);
    else
        (*study)->setText(QStringLiteral("◉"));
    row->addWidget(*study);
    return bar;
}

QTableWidget *makeMappingTable(QWidget *page)
{
    auto *table = new QTableWidget(0, 3, page);
    table->setObjectName(QStringLiteral("tableWidget"));
    table->setStyleSheet(QStringLiteral(
        "QTableWidget{border:1px solid #48494c;outline:0px;}QTableView QHeaderView{background: #48494c;}"
        "QTableView QHeaderView::section {background: #48494c;border:none;}"
        "QTableView::item:selected{background:#255085; color:#eeeeee}"));
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setFixedHeight(30);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->verticalScrollBar()->setSingleStep(30);
    table->verticalHeader()->setDefaultSectionSize(30);
    table->viewport()->installEventFilter(
        makeStripedBackgroundFilter(30, {QColor(QStringLiteral("#2a2a2b")), QColor(QStringLiteral("#3c3d41"))},
                                    QColor(0, 0, 0, 0), table->viewport()));
    return table;
}

QComboBox *makeModeComboBox(QTableWidget *table, int row, int mode, bool enabled, int id)
{
    auto *box = new ComboBoxNoWheel(table);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setStyleSheet(QStringLiteral("QComboBox{background:transparent;}QComboBox QAbstractItemView "
                                      "{background: #2a2a2c;}QComboBox::drop-down {margin-top:6px;}"));
    box->setFixedWidth(96);
    box->addItem(QObject::tr("当前模式"), 0);
    box->addItem(QObject::tr("实时模式"), 1);
    box->addItem(QObject::tr("预编辑模式"), 2);
    box->setCurrentIndex(mode);
    box->setEnabled(enabled);
    box->setProperty("actionId", id);
    table->setCellWidget(row, 1, box);
    return box;
}

QListWidget *makeGroupList(QWidget *page)
{
    auto *list = new QListWidget(page);
    list->setObjectName(QStringLiteral("listWidget"));
    list->setFixedWidth(160);
    list->setStyleSheet(QStringLiteral("QListWidget{border:1px solid #666666;outline:0px; }"
                                       "QListWidget::item{height:30px;color:#ffffff;}"
                                       "QListWidget::item:selected{background:#255085;}"));
    list->hide();
    return list;
}

ZUILIB::ZToolButton *makeClearButton(QTableWidget *table)
{
    auto *button = new ZUILIB::ZToolButton(table);
    button->setObjectName(QStringLiteral("btnClear"));
    button->setFixedSize(14, 14);
    button->setFocusPolicy(Qt::NoFocus);
    const QImage picture(QStringLiteral(":/dialog/Resources/dialog/btn_mididelete_dis_nor_hot_press.png"));
    if (!picture.isNull())
        ZUILIB::setButtonImage(button, picture);
    else
        button->setText(QStringLiteral("×"));
    return button;
}
