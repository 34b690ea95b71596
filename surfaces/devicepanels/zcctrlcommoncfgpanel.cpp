#include "surfaces/devicepanels/zcctrlcommoncfgpanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "drivers/devices/st_commandsendstru.h"
#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "surfaces/devicepanels/zcctrlcommandlisteditor.h"
#include "drivers/devices/zcctrlcommonmodule.h"
#include "surfaces/devicepanels/zcctrlformwidgets.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "base/core/zorvanecategory.h"
#include "base/common/zsignalsblocker.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/common/zuniquename.h"
#include "drivers/devices/zusbdevicemanger.h"

namespace CentralControl {

using namespace form;

// The widgets of the page, by their object names.
struct ZCCtrlCommonCfgPanelForm
{
    QGroupBox *groupBox;
    QPushButton *btn_AddGroup;
    QPushButton *btn_AddCmdPack;
    QTreeView *treeView;
    QComboBox *cmb_orientation;
    QLabel *label_perline;
    QSpinBox *spin_perline;
    QGroupBox *groupBox_detail;
    QTreeView *cmdListTree;
    QPushButton *btn_AddCommand;
    QPushButton *btn_AddDelay;
    QStackedWidget *stackedWidget;
    QWidget *page_normalSet;
    QWidget *page_delaySet;
    QLineEdit *lineEdit_cmdName;
    QButtonGroup *btnGroup_SendMode;
    ZUILIB::ZToolButton *rbtn_udp;
    ZUILIB::ZToolButton *rbtn_tcp;
    ZUILIB::ZToolButton *rbtn_com;
    QStackedWidget *stkWidget_connectMode;
    QWidget *page_netcfg;
    QWidget *page_comcfg;
    QLineEdit *lineEdit_ip;
    QLineEdit *lineEdit_port;
    QComboBox *cmb_com;
    QComboBox *cmb_combaud;
    QButtonGroup *btnGroup_StreamMode;
    ZUILIB::ZToolButton *rbtn_hex;
    ZUILIB::ZToolButton *rbtn_string;
    QTextEdit *textEdit_cmd;
    QPushButton *btn_cmdTest;
    QLineEdit *lineEdit_delay;
    ZCCtrlCommandListEditor *commands = nullptr;

    void build(QWidget *page);
};


void ZCCtrlCommonCfgPanelForm::build(QWidget *page)
{
    page->resize(900, 476);
    auto *outer = named(new QHBoxLayout(page), "horizontalLayout_11");
    outer->setSpacing(15);
    outer->setContentsMargins(0, 0, 0, 0);

    groupBox = named(new QGroupBox(QObject::tr("指令"), page), "groupBox");
    groupBox->setFixedWidth(370);
    auto *left = new QVBoxLayout(groupBox);
    left->setContentsMargins(9, 16, 9, 9);
    auto *buttons = named(new QHBoxLayout, "horizontalLayout");
    btn_AddGroup = addButton(groupBox, "btn_AddGroup", ZCCtrlCommonCfgPanel::tr("分组"));
    btn_AddCmdPack = addButton(groupBox, "btn_AddCmdPack", ZCCtrlCommonCfgPanel::tr("指令"));
    buttons->addWidget(btn_AddGroup);
    buttons->addWidget(btn_AddCmdPack);
    buttons->addStretch(1);
    left->addLayout(buttons);
    treeView = named(new QTreeView(groupBox), "treeView");
    treeView->setHeaderHidden(true);
    treeView->setIconSize(QSize(16, 16));
    treeView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    left->addWidget(treeView);
    auto *layoutRow = named(new QHBoxLayout, "horizontalLayout_2");
    layoutRow->addWidget(label(groupBox, "label", ZCCtrlCommonCfgPanel::tr("排列")));
    cmb_orientation = named(new QComboBox(groupBox), "cmb_orientation");
    cmb_orientation->addItems({ZCCtrlCommonCfgPanel::tr("水平"), ZCCtrlCommonCfgPanel::tr("垂直")});
    cmb_orientation->setFixedWidth(86);
    layoutRow->addWidget(cmb_orientation);
    layoutRow->addStretch(1);
    label_perline = label(groupBox, "label_perline", ZCCtrlCommonCfgPanel::tr("每行显示"));
    layoutRow->addWidget(label_perline);
    spin_perline = named(new QSpinBox(groupBox), "spin_perline");
    spin_perline->setRange(1, 10);
    spin_perline->setValue(4);
    layoutRow->addWidget(spin_perline);
    layoutRow->addWidget(label(groupBox, "label_3", ZCCtrlCommonCfgPanel::tr("个")));
    left->addLayout(layoutRow);
    outer->addWidget(groupBox);

    groupBox_detail = named(new QGroupBox(ZCCtrlCommonCfgPanel::tr("命令集"), page), "groupBox_detail");
    groupBox_detail->setMaximumWidth(515);
    auto *right = new QVBoxLayout(groupBox_detail);
    right->setContentsMargins(9, 16, 9, 9);
    auto *listRow = named(new QHBoxLayout, "horizontalLayout_10");
    cmdListTree = named(new QTreeView(groupBox_detail), "cmdListTree");
    cmdListTree->setHeaderHidden(true);
    cmdListTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdListTree->setIndentation(0);
    cmdListTree->setItemsExpandable(false);
    cmdListTree->setRootIsDecorated(false);
    cmdListTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdListTree->header()->setDefaultSectionSize(100);
    cmdListTree->setIconSize(QSize(5, 5));
    listRow->addWidget(cmdListTree);
    auto *listButtons = new QVBoxLayout;
    btn_AddCommand = addButton(groupBox_detail, "btn_AddCommand", ZCCtrlCommonCfgPanel::tr("命令"));
    btn_AddDelay = named(new QPushButton(ZCCtrlCommonCfgPanel::tr("延时"), groupBox_detail), "btn_AddDelay");
    btn_AddDelay->setAutoDefault(false);
    btn_AddDelay->hide();
    listButtons->addWidget(btn_AddCommand);
    listButtons->addWidget(btn_AddDelay);
    listButtons->addStretch(1);
    listRow->addLayout(listButtons);
    right->addLayout(listRow);

    stackedWidget = named(new QStackedWidget(groupBox_detail), "stackedWidget");
    page_normalSet = named(new QWidget, "page_normalSet");
    page_delaySet = named(new QWidget, "page_delaySet");
    stackedWidget->addWidget(page_normalSet);
    stackedWidget->addWidget(page_delaySet);
    auto *form = new QVBoxLayout(page_normalSet);
    form->setContentsMargins(0, 0, 0, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(label(page_normalSet, "label_8", ZCCtrlCommonCfgPanel::tr("命令名称:")));
    lineEdit_cmdName = named(new QLineEdit(page_normalSet), "lineEdit_cmdName");
    lineEdit_cmdName->setMaxLength(6);
    nameRow->addWidget(lineEdit_cmdName);
    form->addLayout(nameRow);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(label(page_normalSet, "label_4", ZCCtrlCommonCfgPanel::tr("连接方式:")));
    btnGroup_SendMode = named(new QButtonGroup(page), "btnGroup_SendMode");
    btnGroup_SendMode->setExclusive(true);
    rbtn_udp = radio(page_normalSet, "rbtn_udp", QStringLiteral("UDP"), btnGroup_SendMode);
    rbtn_tcp = radio(page_normalSet, "rbtn_tcp", QStringLiteral("TCP"), btnGroup_SendMode);
    rbtn_com = radio(page_normalSet, "rbtn_com", QStringLiteral("COM"), btnGroup_SendMode);
    rbtn_udp->setChecked(true);
    modeRow->addWidget(rbtn_udp);
    modeRow->addWidget(rbtn_tcp);
    modeRow->addWidget(rbtn_com);
    modeRow->addStretch(1);
    form->addLayout(modeRow);
    stkWidget_connectMode = named(new QStackedWidget(page_normalSet), "stkWidget_connectMode");
    page_netcfg = named(new QWidget, "page_netcfg");
    page_comcfg = named(new QWidget, "page_comcfg");
    auto *net = new QHBoxLayout(page_netcfg);
    net->setContentsMargins(0, 0, 0, 0);
    net->addWidget(label(page_netcfg, "label_5", ZCCtrlCommonCfgPanel::tr("地址:")));
    lineEdit_ip = named(new QLineEdit(page_netcfg), "lineEdit_ip");
    net->addWidget(lineEdit_ip);
    lineEdit_port = named(new QLineEdit(page_netcfg), "lineEdit_port");
    lineEdit_port->setPlaceholderText(ZCCtrlCommonCfgPanel::tr("端口"));
    lineEdit_port->setMaxLength(6);
    net->addWidget(lineEdit_port);
    auto *com = new QHBoxLayout(page_comcfg);
    com->setContentsMargins(0, 0, 0, 0);
    com->addWidget(label(page_comcfg, "label_11", ZCCtrlCommonCfgPanel::tr("COM:")));
    cmb_com = named(new QComboBox(page_comcfg), "cmb_com");
    com->addWidget(cmb_com);
    com->addWidget(label(page_comcfg, "label_10", ZCCtrlCommonCfgPanel::tr("波特率:")));
    cmb_combaud = named(new QComboBox(page_comcfg), "cmb_combaud");
    cmb_combaud->addItems(baudRates());
    com->addWidget(cmb_combaud);
    stkWidget_connectMode->addWidget(page_netcfg);
    stkWidget_connectMode->addWidget(page_comcfg);
    stkWidget_connectMode->setCurrentWidget(page_netcfg);
    form->addWidget(stkWidget_connectMode);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(label(page_normalSet, "label_7", ZCCtrlCommonCfgPanel::tr("命令类型:")));
    btnGroup_StreamMode = named(new QButtonGroup(page), "btnGroup_StreamMode");
    btnGroup_StreamMode->setExclusive(true);
    rbtn_hex = radio(page_normalSet, "rbtn_hex", ZCCtrlCommonCfgPanel::tr("16进制"), btnGroup_StreamMode);
    rbtn_string = radio(page_normalSet, "rbtn_string", ZCCtrlCommonCfgPanel::tr("字符串"), btnGroup_StreamMode);
    rbtn_hex->setChecked(true);
    typeRow->addWidget(rbtn_hex);
    typeRow->addWidget(rbtn_string);
    typeRow->addStretch(1);
    form->addLayout(typeRow);
    auto *textRow = new QHBoxLayout;
    textEdit_cmd = named(new QTextEdit(page_normalSet), "textEdit_cmd");
    textEdit_cmd->setAcceptRichText(false);
    textEdit_cmd->setMaximumSize(388, 145);
    textEdit_cmd->setStyleSheet(QStringLiteral("background:#2a2a2b;"));
    textRow->addWidget(textEdit_cmd);
    btn_cmdTest = named(new QPushButton(ZCCtrlCommonCfgPanel::tr("测试"), page_normalSet), "btn_cmdTest");
    btn_cmdTest->setFixedSize(72, 22);
    btn_cmdTest->setAutoDefault(false);
    textRow->addWidget(btn_cmdTest, 0, Qt::AlignBottom);
    form->addLayout(textRow);
    stackedWidget->setCurrentWidget(page_normalSet);
    right->addWidget(stackedWidget);

    auto *frame_delay = named(new QFrame(groupBox_detail), "frame_delay");
    auto *delayRow = new QHBoxLayout(frame_delay);
    delayRow->setContentsMargins(0, 0, 0, 0);
    delayRow->addWidget(label(frame_delay, "label_6", ZCCtrlCommonCfgPanel::tr("延时:")));
    lineEdit_delay = named(new QLineEdit(frame_delay), "lineEdit_delay");
    lineEdit_delay->setMaxLength(6);
    delayRow->addWidget(lineEdit_delay);
    delayRow->addWidget(label(frame_delay, "label_2", QStringLiteral("ms")));
    delayRow->addStretch(1);
    right->addWidget(frame_delay);
    outer->addWidget(groupBox_detail);
}

ZCCtrlCommonCfgPanel::ZCCtrlCommonCfgPanel(QWidget *parent)
    : QWidget(parent)
    , m_form(new ZCCtrlCommonCfgPanelForm)
    , m_groupMenu(new QMenu(this))
    , m_commandMenu(nullptr)
{
    qRegisterMetaType<CmdLetPtr>("CmdLetPtr");
    ZCCtrlCommonCfgPanelForm &f = *m_form;
    f.build(this);
    setStyleSheet(QStringLiteral("QGroupBox{border:1px solid #666666;margin-top:10px;}"
                                 "QGroupBox::title{subcontrol-origin:margin;left:20px;}"
                                 "QTreeView::item{height:30px;}"
                                 "QTreeView::item:selected{background:#304d67;color:#eeeeee;}"));
    f.cmdListTree->viewport()->installEventFilter(makeStripedBackgroundFilter(
        30, qMakePair(QColor(QStringLiteral("#2a2a2b")), QColor(QStringLiteral("#3c3d41"))),
        QColor(QStringLiteral("#48494c")), f.cmdListTree->viewport()));
    f.cmb_com->addItems(ZUSBDeviceManger::instance() ? ZUSBDeviceManger::serialPortNames() : QStringList());
    f.lineEdit_ip->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(IpPattern)), this));
    f.lineEdit_port->setValidator(new QIntValidator(0, 65535, this));
    f.lineEdit_delay->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), this));

    ZCCtrlCommandListEditor::Widgets w;
    w.list = f.cmdListTree;
    w.detail = f.groupBox_detail;
    w.pages = f.stackedWidget;
    w.normalPage = f.page_normalSet;
    w.delayPage = f.page_delaySet;
    w.name = f.lineEdit_cmdName;
    w.sendMode = f.btnGroup_SendMode;
    w.udp = f.rbtn_udp;
    w.tcp = f.rbtn_tcp;
    w.serial = f.rbtn_com;
    w.connectPages = f.stkWidget_connectMode;
    w.netPage = f.page_netcfg;
    w.comPage = f.page_comcfg;
    w.ip = f.lineEdit_ip;
    w.port = f.lineEdit_port;
    w.com = f.cmb_com;
    w.baud = f.cmb_combaud;
    w.streamMode = f.btnGroup_StreamMode;
    w.hex = f.rbtn_hex;
    w.string = f.rbtn_string;
    w.text = f.textEdit_cmd;
    w.delay = f.lineEdit_delay;
    w.test = f.btn_cmdTest;
    f.commands = new ZCCtrlCommandListEditor(w, {70, 100, 70, 70, 70}, this);
    m_listModel = f.commands->model();
    m_commandMenu = f.commands->menu();
    addCommandRow = [this](const CmdLetPtr &node, int row) { return m_form->commands->addCommandRow(node, row); };
    addGroupItem = [this](const CmdLetPtr &node, const QModelIndex &parent, int row) -> QModelIndex {
        auto *item = new QStandardItem(node->name);
        item->setData(QVariant::fromValue(node), Qt::UserRole);
        QStandardItem *under = parent.isValid() ? m_treeModel->itemFromIndex(parent) : m_treeModel->invisibleRootItem();
        if (row < 0 || row > under->rowCount())
            row = under->rowCount();
        under->insertRow(row, item);
        if (node->nodeType == 0) {
            for (const CmdLetPtr &child : node->children) {
                if (child->nodeType == 0)
                    addGroupItem(child, item->index(), -1);
            }
        }
        return item->index();
    };
    buildMenus();
    f.treeView->installEventFilter(this);
    connectForm();
}

ZCCtrlCommonCfgPanel::~ZCCtrlCommonCfgPanel()
{
    delete m_form;
}

void ZCCtrlCommonCfgPanel::buildMenus()
{
    const struct
    {
        const char *text;
        QKeySequence key;
        std::function<void()> run;
    } actions[] = {
        {QT_TR_NOOP("上移"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { moveTreeItem(-1); }},
        {QT_TR_NOOP("下移"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { moveTreeItem(1); }},
        {QT_TR_NOOP("重命名"), QKeySequence(Qt::Key_F2),
         [this] {
             if (m_form->treeView->currentIndex().isValid())
                 m_form->treeView->edit(m_form->treeView->currentIndex());
         }},
        {QT_TR_NOOP("删除"), QKeySequence(Qt::Key_Delete), [this] { deleteTreeItem(); }},
    };
    for (const auto &entry : actions) {
        QAction *action = m_groupMenu->addAction(tr(entry.text));
        action->setShortcut(entry.key);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, entry.run);
        m_form->treeView->addAction(action);
    }
}

void ZCCtrlCommonCfgPanel::connectForm()
{
    ZCCtrlCommonCfgPanelForm &f = *m_form;
    connect(f.btn_AddGroup, &QPushButton::clicked, this, &ZCCtrlCommonCfgPanel::addGroup);
    connect(f.btn_AddCmdPack, &QPushButton::clicked, this, &ZCCtrlCommonCfgPanel::addPackage);
    connect(f.btn_AddCommand, &QPushButton::clicked, this, &ZCCtrlCommonCfgPanel::addCommand);
    connect(f.btn_cmdTest, &QPushButton::clicked, this, &ZCCtrlCommonCfgPanel::testSend);
    connect(f.cmb_orientation, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_module)
            m_module->moduleData()->orientation = index + 1;
        if (index == 0)
            m_form->label_perline->setText(QStringLiteral("每行显示"));
        else if (index == 1)
            m_form->label_perline->setText(QStringLiteral("每列显示"));
    });
    connect(f.spin_perline, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        if (m_module)
            m_module->moduleData()->lineMaxNum = value;
    });
}

void ZCCtrlCommonCfgPanel::setModule(const ModulePtr &module)
{
    m_module = module.dynamicCast<ZCCtrlCommonModule>();
    if (!m_module || m_treeModel)
        return;
    ZCCtrlCommonCfgPanelForm &f = *m_form;
    m_treeModel = new QStandardItemModel(this);
    f.treeView->setModel(m_treeModel);
    for (const CmdLetPtr &child : m_module->rootNode()->children) {
        if (child->nodeType == 0)
            addGroupItem(child, QModelIndex(), -1);
    }
    if (m_treeModel->rowCount() > 0)
        f.treeView->setCurrentIndex(m_treeModel->index(0, 0));
    connect(m_treeModel, &QStandardItemModel::itemChanged, this, &ZCCtrlCommonCfgPanel::onTreeItemChanged);
    connect(f.treeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { showPackage(currentNode()); });
    connect(m_module.data(), &ZAbstractCentralCtrlModule::moduleNameChangedSignal, this,
            [this](ZAbstractCentralCtrlModule *changed) { m_module->rootNode()->name = changed->moduleName(); });
    f.cmb_orientation->setCurrentIndex(m_module->moduleData()->orientation - 1);
    f.spin_perline->setValue(m_module->moduleData()->lineMaxNum);
    showPackage(currentNode());
}

CmdLetPtr ZCCtrlCommonCfgPanel::nodeOf(const QModelIndex &index) const
{
    const QVariant data = index.data(Qt::UserRole);
    return data.canConvert<CmdLetPtr>() ? data.value<CmdLetPtr>() : CmdLetPtr();
}

CmdLetPtr ZCCtrlCommonCfgPanel::currentNode() const
{
    return nodeOf(m_form->treeView->currentIndex());
}

CmdLetPtr ZCCtrlCommonCfgPanel::currentCommand() const
{
    return m_form->commands->currentCommand();
}

void ZCCtrlCommonCfgPanel::showPackage(const CmdLetPtr &node)
{
    ZCCtrlCommonCfgPanelForm &f = *m_form;
    if (!node) {
        // Nothing selected (the last group went): no package to edit
        f.commands->setPackage(CmdLetPtr(new st_CommonCmdLet));
        f.groupBox_detail->setEnabled(false);
        return;
    }
    if (node->nodeType != 0)
        return;
    if (node->isPackage())
        f.commands->setPackage(node);
    else
        f.groupBox_detail->setEnabled(false);
}

void ZCCtrlCommonCfgPanel::showCommand()
{
    m_form->commands->showCommand();
}

void ZCCtrlCommonCfgPanel::onTreeItemChanged(QStandardItem *item)
{
    qCDebug(zorvaneCategory) << "CmdItem data changed.";
    const CmdLetPtr node = nodeOf(item->index());
    if (!node)
        return;
    QString text = item->text();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text = text.left(6);
    if (text.isEmpty())
        text = node->name;
    {
        ZSignalsBlocker blocker{m_treeModel};
        item->setText(text);
    }
    node->name = text;
}

void ZCCtrlCommonCfgPanel::addGroup()
{
    if (!m_module)
        return;
    const CmdLetPtr root = m_module->rootNode();
    ZUniqueName names(
        tr("组"),
        [root](const QString &name) {
            return std::any_of(root->children.cbegin(), root->children.cend(), [&name](const CmdLetPtr &child) {
                return child->nodeType == 0 && child->name == name;
            });
        },
        QStringLiteral("%1%2"));
    const CmdLetPtr node = createCmdLet(names.uniqueName(), 0, root, -1);
    node->connectionType = 1;
    const int count = m_treeModel->rowCount();
    if (count > 0) {
        if (const CmdLetPtr before = nodeOf(m_treeModel->index(count - 1, 0)))
            node->connectionType = before->connectionType;
    }
    const QModelIndex index = addGroupItem(node, QModelIndex(), -1);
    m_form->treeView->setCurrentIndex(index);
    m_form->treeView->edit(index);
}

void ZCCtrlCommonCfgPanel::addPackage()
{
    const QModelIndex current = m_form->treeView->currentIndex();
    const CmdLetPtr node = nodeOf(current);
    if (!node)
        return;
    const bool onPackage = node->isPackage();
    const CmdLetPtr target = onPackage ? node->parent.toStrongRef() : node;
    const QModelIndex groupIndex = onPackage ? current.parent() : current;
    if (!target)
        return;
    ZUniqueName names(
        tr("指令"),
        [target](const QString &name) {
            return std::any_of(target->children.cbegin(), target->children.cend(),
                               [&name](const CmdLetPtr &child) { return child->name == name; });
        },
        QStringLiteral("%1%2"));
    const CmdLetPtr package = createCmdLet(names.uniqueName(), 0, target, onPackage ? node->row() + 1 : -1);
    const QModelIndex index = addGroupItem(package, groupIndex, onPackage ? current.row() + 1 : -1);
    m_form->treeView->expand(groupIndex);
    m_form->treeView->setCurrentIndex(index);
    m_form->treeView->edit(index);
}

void ZCCtrlCommonCfgPanel::addCommand()
{
    const CmdLetPtr node = currentNode();
    if (node && node->isPackage() && m_form->commands->package() == node)
        m_form->commands->addCommand();
}

void ZCCtrlCommonCfgPanel::testSend()
{
    const ZCCtrlCommonCfgPanelForm &f = *m_form;
    st_CommandSendStru command;
    command.connectionType = f.rbtn_udp->isChecked() ? 1 : f.rbtn_tcp->isChecked() ? 2 : 0;
    command.commandSendType = f.rbtn_hex->isChecked() ? 0 : 1;
    command.commandText = f.textEdit_cmd->toPlainText();
    command.address = f.lineEdit_ip->text();
    command.port = f.lineEdit_port->text().toInt();
    command.com = f.cmb_com->currentText();
    command.baudRate = f.cmb_combaud->currentText().toInt();
    ZCentralControlManager::instance()->sendCommand(command);
}

void ZCCtrlCommonCfgPanel::moveTreeItem(int delta)
{
    const QModelIndex current = m_form->treeView->currentIndex();
    const CmdLetPtr node = nodeOf(current);
    if (!node)
        return;
    QStandardItem *under = current.parent().isValid() ? m_treeModel->itemFromIndex(current.parent())
                                                      : m_treeModel->invisibleRootItem();
    const int row = current.row();
    const int other = row + delta;
    if (other < 0 || other >= under->rowCount())
        return;
    const CmdLetPtr otherNode = nodeOf(under->child(other)->index());
    const CmdLetPtr parent = node->parent.toStrongRef();
    if (!otherNode || !parent)
        return;
    const int a = node->row();
    const int b = otherNode->row();
    if (a >= 0 && b >= 0)
        parent->children.swapItemsAt(a, b);
    const QList<QStandardItem *> taken = under->takeRow(row);
    under->insertRow(other, taken);
    m_form->treeView->setCurrentIndex(taken.first()->index());
}

void ZCCtrlCommonCfgPanel::deleteTreeItem()
{
    const QModelIndex current = m_form->treeView->currentIndex();
    const CmdLetPtr node = nodeOf(current);
    if (!node)
        return;
    if (const CmdLetPtr parent = node->parent.toStrongRef())
        parent->children.removeAll(node);
    m_treeModel->removeRow(current.row(), current.parent());
    if (!m_form->treeView->currentIndex().isValid())
        showPackage(CmdLetPtr());
}

bool ZCCtrlCommonCfgPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form->treeView && event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        const QPoint at = m_form->treeView->viewport()->mapFrom(m_form->treeView, menuEvent->pos());
        if (m_form->treeView->indexAt(at).isValid()) {
            m_groupMenu->exec(menuEvent->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace CentralControl
