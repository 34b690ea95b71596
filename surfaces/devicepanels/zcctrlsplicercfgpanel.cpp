#include "surfaces/devicepanels/zcctrlsplicercfgpanel.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "surfaces/devicepanels/zcctrlcommandlisteditor.h"
#include "surfaces/devicepanels/zcctrlformwidgets.h"
#include "drivers/devices/zcctrlsplicermodule.h"
#include "base/common/zsignalsblocker.h"
#include "drivers/devices/zusbdevicemanger.h"

namespace CentralControl {

using namespace form;

// The widgets of the page, by their object names.
struct ZCCtrlSplicerCfgPanelForm
{
    QComboBox *cmb_vendor;
    QComboBox *cmb_type;
    QButtonGroup *btnGroup_SplicerSendMode;
    ZUILIB::ZToolButton *rbtn_splicerUdp;
    ZUILIB::ZToolButton *rbtn_splicerTcp;
    ZUILIB::ZToolButton *rbtn_splicerCom;
    QStackedWidget *stackedWidget;
    QWidget *page_splicerNet;
    QWidget *page_splicerCom;
    QLineEdit *lineEdit_splicerAddress;
    QLineEdit *lineEdit_splicerPort;
    QComboBox *cmb_splicerCom;
    QComboBox *cmb_splicerBaudRate;
    QPushButton *btn_inputAdd;
    QTableWidget *tableWidget_AudioInput;
    QPushButton *btn_outputAdd;
    QTableWidget *tableWidget_AudioOutput;
    QButtonGroup *btnGroup_CmdGroupSwitch;
    ZUILIB::ZToolButton *rbtn_switchAudio;
    ZUILIB::ZToolButton *rbtn_setVolume;
    QLabel *hint;
    QPushButton *btn_AddCommand;
    ZCCtrlCommandListEditor *commands = nullptr;
    ZCCtrlCommandListEditor::Widgets details;

    void build(QWidget *page);
    QWidget *buildConnection(QWidget *parent);
    QWidget *buildMatrix(QWidget *parent);
    QWidget *buildLinkage(QWidget *parent);
};

namespace {
QTableWidget *matrixTable(QWidget *parent, const char *name)
{
    auto *table = named(new QTableWidget(0, 2, parent), name);
    table->setColumnWidth(0, 205);
    table->setColumnWidth(1, 205);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

QFrame *matrixFrame(QWidget *parent, const char *name, QPushButton *add, QTableWidget *table)
{
    auto *frame = named(new QFrame(parent), name);
    frame->setFixedSize(425, 225);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(add);
    column->addWidget(table);
    return frame;
}

} // namespace

QWidget *ZCCtrlSplicerCfgPanelForm::buildConnection(QWidget *parent)
{
    auto *box = named(new QGroupBox(ZCCtrlSplicerCfgPanel::tr("拼接器"), parent), "groupBox_connect");
    box->setMaximumWidth(910);
    auto *rows = new QVBoxLayout(box);
    auto *kind = new QHBoxLayout;
    kind->addWidget(label(box, "label_vendor", ZCCtrlSplicerCfgPanel::tr("厂商:")));
    cmb_vendor = named(new QComboBox(box), "cmb_vendor");
    cmb_vendor->setFixedWidth(238);
    kind->addWidget(cmb_vendor);
    kind->addWidget(label(box, "label_type", ZCCtrlSplicerCfgPanel::tr("型号:")));
    cmb_type = named(new QComboBox(box), "cmb_type");
    cmb_type->setFixedWidth(238);
    kind->addWidget(cmb_type);
    kind->addStretch(1);
    rows->addLayout(kind);
    auto *mode = new QHBoxLayout;
    mode->addWidget(label(box, "label_4", ZCCtrlSplicerCfgPanel::tr("连接方式:")));
    btnGroup_SplicerSendMode = named(new QButtonGroup(box), "btnGroup_SplicerSendMode");
    rbtn_splicerUdp = radio(box, "rbtn_splicerUdp", QStringLiteral("UDP"), btnGroup_SplicerSendMode);
    rbtn_splicerTcp = radio(box, "rbtn_splicerTcp", QStringLiteral("TCP"), btnGroup_SplicerSendMode);
    rbtn_splicerCom = radio(box, "rbtn_splicerCom", QStringLiteral("COM"), btnGroup_SplicerSendMode);
    mode->addWidget(rbtn_splicerUdp);
    mode->addWidget(rbtn_splicerTcp);
    mode->addWidget(rbtn_splicerCom);
    mode->addStretch(1);
    rows->addLayout(mode);
    stackedWidget = named(new QStackedWidget(box), "stackedWidget");
    page_splicerNet = named(new QWidget, "page_splicerNet");
    page_splicerCom = named(new QWidget, "page_splicerCom");
    auto *net = new QHBoxLayout(page_splicerNet);
    net->setContentsMargins(0, 0, 0, 0);
    net->addWidget(label(page_splicerNet, "label_address", ZCCtrlSplicerCfgPanel::tr("地址:")));
    lineEdit_splicerAddress = named(new QLineEdit(page_splicerNet), "lineEdit_splicerAddress");
    lineEdit_splicerAddress->setFixedWidth(238);
    net->addWidget(lineEdit_splicerAddress);
    net->addWidget(label(page_splicerNet, "label_port", ZCCtrlSplicerCfgPanel::tr("端口:")));
    lineEdit_splicerPort = named(new QLineEdit(page_splicerNet), "lineEdit_splicerPort");
    lineEdit_splicerPort->setFixedWidth(238);
    lineEdit_splicerPort->setMaxLength(6);
    net->addWidget(lineEdit_splicerPort);
    net->addStretch(1);
    auto *com = new QHBoxLayout(page_splicerCom);
    com->setContentsMargins(0, 0, 0, 0);
    com->addWidget(label(page_splicerCom, "label_com", ZCCtrlSplicerCfgPanel::tr("COM:")));
    cmb_splicerCom = named(new QComboBox(page_splicerCom), "cmb_splicerCom");
    cmb_splicerCom->setFixedWidth(238);
    com->addWidget(cmb_splicerCom);
    com->addWidget(label(page_splicerCom, "label_baudRate", ZCCtrlSplicerCfgPanel::tr("波特率:")));
    cmb_splicerBaudRate = named(new QComboBox(page_splicerCom), "cmb_splicerBaudRate");
    cmb_splicerBaudRate->setFixedWidth(238);
    cmb_splicerBaudRate->addItems(baudRates());
    com->addWidget(cmb_splicerBaudRate);
    com->addStretch(1);
    stackedWidget->addWidget(page_splicerNet);
    stackedWidget->addWidget(page_splicerCom);
    rows->addWidget(stackedWidget);
    return box;
}

QWidget *ZCCtrlSplicerCfgPanelForm::buildMatrix(QWidget *parent)
{
    auto *box = named(new QGroupBox(ZCCtrlSplicerCfgPanel::tr("信号源与音频矩阵输入"), parent), "groupBox");
    box->setFixedSize(910, 271);
    auto *row = new QHBoxLayout(box);
    btn_inputAdd = addButton(box, "btn_inputAdd", ZCCtrlSplicerCfgPanel::tr("输入"));
    tableWidget_AudioInput = matrixTable(box, "tableWidget_AudioInput");
    row->addWidget(matrixFrame(box, "frame", btn_inputAdd, tableWidget_AudioInput));
    btn_outputAdd = addButton(box, "btn_outputAdd", ZCCtrlSplicerCfgPanel::tr("输出"));
    tableWidget_AudioOutput = matrixTable(box, "tableWidget_AudioOutput");
    row->addWidget(matrixFrame(box, "frame_2", btn_outputAdd, tableWidget_AudioOutput));
    return box;
}

QWidget *ZCCtrlSplicerCfgPanelForm::buildLinkage(QWidget *parent)
{
    auto *box = named(new QGroupBox(ZCCtrlSplicerCfgPanel::tr("音频联动与命令设置"), parent), "groupBox_2");
    box->setMinimumHeight(320);
    box->setMaximumWidth(910);
    auto *row = new QHBoxLayout(box);
    auto *left = named(new QFrame(box), "frame_3");
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto *choice = new QHBoxLayout;
    choice->addWidget(label(left, "label_17", ZCCtrlSplicerCfgPanel::tr("联动动作:")));
    btnGroup_CmdGroupSwitch = named(new QButtonGroup(left), "btnGroup_CmdGroupSwitch");
    rbtn_switchAudio = radio(left, "rbtn_switchAudio", ZCCtrlSplicerCfgPanel::tr("切换信号源联动切换音频"),
                             btnGroup_CmdGroupSwitch, 170);
    rbtn_setVolume = radio(left, "rbtn_setVolume", ZCCtrlSplicerCfgPanel::tr("设置输出音量"), btnGroup_CmdGroupSwitch, 110);
    rbtn_switchAudio->setChecked(true);
    choice->addWidget(rbtn_switchAudio);
    choice->addWidget(rbtn_setVolume);
    choice->addStretch(1);
    leftColumn->addLayout(choice);
    auto *adds = new QHBoxLayout;
    btn_AddCommand = addButton(left, "btn_AddCommand", ZCCtrlSplicerCfgPanel::tr("命令"));
    auto *addDelay = named(new QPushButton(ZCCtrlSplicerCfgPanel::tr("延时"), left), "btn_AddDelay");
    addDelay->setAutoDefault(false);
    addDelay->hide();
    adds->addWidget(btn_AddCommand);
    adds->addWidget(addDelay);
    adds->addStretch(1);
    leftColumn->addLayout(adds);
    auto *list = named(new QTreeView(left), "cmdListTree");
    list->setFixedSize(425, 210);
    list->setHeaderHidden(true);
    list->setIndentation(0);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftColumn->addWidget(list);
    row->addWidget(left);

    ZCCtrlCommandListEditor::Widgets &w = details;
    w.list = list;
    w.pages = named(new QStackedWidget(box), "stackedWidget_2");
    w.normalPage = named(new QWidget, "page_normalSet");
    w.delayPage = named(new QWidget, "page_delaySet");
    w.pages->addWidget(w.normalPage);
    w.pages->addWidget(w.delayPage);
    auto *normal = new QVBoxLayout(w.normalPage);
    normal->setContentsMargins(0, 0, 0, 0);
    auto *detail = named(new QFrame(w.normalPage), "frame_detail");
    detail->setFixedHeight(300);
    w.detail = detail;
    normal->addWidget(detail);
    auto *rows = new QVBoxLayout(detail);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(label(detail, "label_13", ZCCtrlSplicerCfgPanel::tr("命令名称:")));
    w.name = named(new QLineEdit(detail), "lineEdit_cmdName");
    w.name->setMaxLength(6);
    w.name->setMaximumWidth(238);
    nameRow->addWidget(w.name);
    nameRow->addStretch(1);
    rows->addLayout(nameRow);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(label(detail, "label_9", ZCCtrlSplicerCfgPanel::tr("连接方式:")));
    w.sendMode = named(new QButtonGroup(detail), "btnGroup_SendMode");
    w.udp = radio(detail, "rbtn_udp", QStringLiteral("UDP"), w.sendMode);
    w.tcp = radio(detail, "rbtn_tcp", QStringLiteral("TCP"), w.sendMode);
    w.serial = radio(detail, "rbtn_com", QStringLiteral("COM"), w.sendMode);
    w.tcp->setChecked(true);
    modeRow->addWidget(w.udp);
    modeRow->addWidget(w.tcp);
    modeRow->addWidget(w.serial);
    modeRow->addStretch(1);
    rows->addLayout(modeRow);
    w.connectPages = named(new QStackedWidget(detail), "stkWidget_connectMode");
    w.netPage = named(new QWidget, "page_netcfg");
    w.comPage = named(new QWidget, "page_comcfg");
    auto *net = new QHBoxLayout(w.netPage);
    net->setContentsMargins(0, 0, 0, 0);
    net->addWidget(label(w.netPage, "label_14", ZCCtrlSplicerCfgPanel::tr("地址:")));
    w.ip = named(new QLineEdit(w.netPage), "lineEdit_ip");
    net->addWidget(w.ip);
    w.port = named(new QLineEdit(w.netPage), "lineEdit_port");
    w.port->setPlaceholderText(ZCCtrlSplicerCfgPanel::tr("端口"));
    w.port->setMaxLength(6);
    w.port->setMaximumWidth(110);
    net->addWidget(w.port);
    auto *com = new QHBoxLayout(w.comPage);
    com->setContentsMargins(0, 0, 0, 0);
    com->addWidget(label(w.comPage, "label_15", ZCCtrlSplicerCfgPanel::tr("COM:")));
    w.com = named(new QComboBox(w.comPage), "cmb_com");
    com->addWidget(w.com);
    com->addWidget(label(w.comPage, "label_16", ZCCtrlSplicerCfgPanel::tr("波特率:")));
    w.baud = named(new QComboBox(w.comPage), "cmb_combaud");
    w.baud->addItems(baudRates());
    com->addWidget(w.baud);
    w.connectPages->addWidget(w.netPage);
    w.connectPages->addWidget(w.comPage);
    rows->addWidget(w.connectPages);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(label(detail, "label_12", ZCCtrlSplicerCfgPanel::tr("命令类型:")));
    w.streamMode = named(new QButtonGroup(detail), "btnGroup_StreamMode");
    w.hex = radio(detail, "rbtn_hex", ZCCtrlSplicerCfgPanel::tr("16进制"), w.streamMode);
    w.string = radio(detail, "rbtn_string", ZCCtrlSplicerCfgPanel::tr("字符串"), w.streamMode);
    w.hex->setChecked(true);
    typeRow->addWidget(w.hex);
    typeRow->addWidget(w.string);
    typeRow->addStretch(1);
    rows->addLayout(typeRow);
    w.text = named(new QTextEdit(detail), "textEdit_cmd");
    w.text->setAcceptRichText(false);
    w.text->setLineWrapMode(QTextEdit::WidgetWidth);
    w.text->setMaximumHeight(64);
    w.text->setStyleSheet(QStringLiteral("background:#2a2a2b;border-radius:2px;"));
    rows->addWidget(w.text);
    hint = named(new QLabel(QStringLiteral("请用\"#param1\"表示音频输入ID,\"#param2\"表示音频输出ID"), detail), "label");
    rows->addWidget(hint);
    auto *delayFrame = named(new QFrame(detail), "frame_delay");
    auto *delayRow = new QHBoxLayout(delayFrame);
    delayRow->setContentsMargins(0, 0, 0, 0);
    delayRow->addWidget(label(delayFrame, "label_6", ZCCtrlSplicerCfgPanel::tr("延时:")));
    w.delay = named(new QLineEdit(delayFrame), "lineEdit_delay");
    w.delay->setMaxLength(6);
    delayRow->addWidget(w.delay);
    delayRow->addWidget(label(delayFrame, "label_2", QStringLiteral("ms")));
    delayRow->addStretch(1);
    rows->addWidget(delayFrame);
    row->addWidget(w.pages);
    return box;
}

void ZCCtrlSplicerCfgPanelForm::build(QWidget *page)
{
    page->setObjectName(QStringLiteral("ZCCtrlSplicerCfgPanel"));
    page->resize(927, 882);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = named(new QScrollArea(page), "scrollArea");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *contents = named(new QWidget, "scrollAreaWidgetContents_2");
    auto *column = new QVBoxLayout(contents);
    column->addWidget(buildConnection(contents));
    column->addWidget(buildMatrix(contents));
    column->addWidget(buildLinkage(contents));
    column->addStretch(1);
    scroll->setWidget(contents);
    outer->addWidget(scroll);
}

ZCCtrlSplicerCfgPanel::ZCCtrlSplicerCfgPanel(QWidget *parent)
    : QWidget(parent)
    , m_form(new ZCCtrlSplicerCfgPanelForm)
    , m_inputMenu(new QMenu(this))
    , m_outputMenu(new QMenu(this))
{
    ZCCtrlSplicerCfgPanelForm &f = *m_form;
    f.build(this);
    setStyleSheet(QStringLiteral("QGroupBox{border:1px solid #666666;margin-top:10px;}"
                                 "QGroupBox::title{subcontrol-origin:margin;left:20px;}"
                                 "QTreeView::item,QTableWidget::item{height:30px;}"
                                 "QTreeView::item:selected,QTableWidget::item:selected{background:#304d67;color:#eeeeee;}"));
    f.details.test = nullptr;
    f.stackedWidget->setCurrentWidget(f.page_splicerNet);
    f.details.connectPages->setCurrentWidget(f.details.netPage);
    const QStringList ports = ZUSBDeviceManger::instance() ? ZUSBDeviceManger::serialPortNames() : QStringList();
    f.cmb_splicerCom->clear();
    f.cmb_splicerCom->addItems(ports);
    f.details.com->clear();
    f.details.com->addItems(ports);
    f.cmb_vendor->clear();
    f.cmb_vendor->addItem(tr("Halvex"));
    f.cmb_type->clear();
    f.cmb_type->addItem(tr("全部"));
    const QRegularExpression ip{QLatin1String(IpPattern)};
    f.lineEdit_splicerAddress->setValidator(new QRegularExpressionValidator(ip, this));
    f.details.ip->setValidator(new QRegularExpressionValidator(ip, this));
    f.lineEdit_splicerPort->setValidator(new QIntValidator(0, 65535, this));
    f.details.port->setValidator(new QIntValidator(0, 65535, this));
    f.details.delay->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), this));

    for (auto [table, menu] : {qMakePair(f.tableWidget_AudioInput, m_inputMenu), qMakePair(f.tableWidget_AudioOutput, m_outputMenu)}) {
        QAction *remove = menu->addAction(tr("删除"));
        remove->setShortcut(QKeySequence(Qt::Key_Delete));
        remove->setShortcutContext(Qt::WidgetShortcut);
        QTableWidget *owner = table;
        connect(remove, &QAction::triggered, this, [this, owner] { removeMapRow(owner, owner->currentRow()); });
        table->addAction(remove);
    }
    f.commands = new ZCCtrlCommandListEditor(f.details, {80, 120, 80, 80, 80}, this);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(f.details.list),
                                    static_cast<QAbstractItemView *>(f.tableWidget_AudioInput),
                                    static_cast<QAbstractItemView *>(f.tableWidget_AudioOutput)}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(makeStripedBackgroundFilter(
            30, qMakePair(QColor(QStringLiteral("#2a2a2b")), QColor(QStringLiteral("#3c3d41"))),
            QColor(QStringLiteral("#48494c")), view->viewport()));
    }
    const auto heading = [](QTableWidget *table, const QString &first, const QString &second) {
        table->setRowCount(1);
        for (int column = 0; column < 2; ++column) {
            auto *item = new QTableWidgetItem(column == 0 ? first : second);
            item->setFlags(Qt::NoItemFlags);
            table->setItem(0, column, item);
        }
    };
    heading(f.tableWidget_AudioInput, tr("信号源ID"), tr("音频输入ID"));
    heading(f.tableWidget_AudioOutput, tr("窗口ID"), tr("音频输出ID"));

    nextId = &ZCCtrlSplicerCfgPanel::nextIdOf;
    addCommandRow = [this](const CmdLetPtr &node, int row) { return m_form->commands->addCommandRow(node, row); };
    addMapRow = [this](const QString &first, const QString &second, QTableWidget *table) {
        auto *validator = new QRegularExpressionValidator(QRegularExpression(QLatin1String(IdPattern)), table);
        const int row = table->rowCount();
        table->insertRow(row);
        for (int column = 0; column < 2; ++column) {
            const QString id = column == 0 ? first : second;
            auto *item = new QTableWidgetItem(id);
            table->setItem(row, column, item);
            auto *edit = new QLineEdit(id);
            edit->setMaxLength(10);
            edit->setValidator(validator);
            table->setCellWidget(row, column, edit);
            edit->installEventFilter(this);
            m_editItems.insert(edit, item);
            connect(edit, &QLineEdit::textChanged, this, [this, edit, item, column](const QString &text) {
                QList<QPair<QString, QString>> *pairs = pairsOf(tableOf(edit));
                const int index = item->row() - 1;
                if (!pairs || index < 0 || index >= pairs->size())
                    return;
                (column == 0 ? (*pairs)[index].first : (*pairs)[index].second) = text;
            });
        }
        restripeMapRows();
    };
    f.hint->setText(QStringLiteral("%1\"#param1\"%2ID，\"#param2\"%3ID").arg(tr("请用"), tr("表示音频输入"), tr("表示音频输出")));
    connectSplicer();
}

ZCCtrlSplicerCfgPanel::~ZCCtrlSplicerCfgPanel()
{
    delete m_form;
}

void ZCCtrlSplicerCfgPanel::connectSplicer()
{
    ZCCtrlSplicerCfgPanelForm &f = *m_form;
    const auto record = [this] { return m_module ? m_module->splicerData() : QSharedPointer<st_SplicerModuleStru>(); };
    connect(f.cmb_vendor, &QComboBox::currentTextChanged, this, [this, record] {
        if (auto data = record())
            data->company = m_form->cmb_vendor->currentIndex();
    });
    connect(f.cmb_type, &QComboBox::currentTextChanged, this, [this, record] {
        if (auto data = record())
            data->deviceType = m_form->cmb_type->currentIndex();
    });
    connect(f.lineEdit_splicerAddress, &QLineEdit::editingFinished, this, [this, record] {
        if (auto data = record())
            data->address = m_form->lineEdit_splicerAddress->text();
    });
    connect(f.lineEdit_splicerPort, &QLineEdit::editingFinished, this, [this, record] {
        if (auto data = record())
            data->port = m_form->lineEdit_splicerPort->text().toInt();
    });
    connect(f.cmb_splicerCom, &QComboBox::currentTextChanged, this, [record](const QString &text) {
        if (auto data = record())
            data->com = text;
    });
    connect(f.cmb_splicerBaudRate, &QComboBox::currentTextChanged, this, [record](const QString &text) {
        if (auto data = record())
            data->baudRate = text.toInt();
    });
    connect(f.btnGroup_SplicerSendMode, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            [this, record](QAbstractButton *button, bool checked) {
                if (!checked)
                    return;
                const int type = button == m_form->rbtn_splicerCom ? 0 : button == m_form->rbtn_splicerUdp ? 1 : 2;
                m_form->stackedWidget->setCurrentWidget(type == 0 ? m_form->page_splicerCom : m_form->page_splicerNet);
                if (auto data = record())
                    data->connectionType = type;
            });
    connect(f.btn_inputAdd, &QPushButton::clicked, this, [this] { addPair(m_form->tableWidget_AudioInput); });
    connect(f.btn_outputAdd, &QPushButton::clicked, this, [this] { addPair(m_form->tableWidget_AudioOutput); });
    for (QTableWidget *table : {f.tableWidget_AudioInput, f.tableWidget_AudioOutput}) {
        connect(table, &QTableWidget::itemChanged, this, [this, table](QTableWidgetItem *item) {
            QList<QPair<QString, QString>> *pairs = pairsOf(table);
            const int index = item->row() - 1;
            if (!pairs || index < 0 || index >= pairs->size())
                return;
            (item->column() == 0 ? (*pairs)[index].first : (*pairs)[index].second) = item->text();
        });
    }
    connect(f.rbtn_switchAudio, &QAbstractButton::toggled, this, &ZCCtrlSplicerCfgPanel::onLinkageChanged);
    connect(f.btn_AddCommand, &QPushButton::clicked, this, [this] { m_form->commands->addCommand(); });
}

void ZCCtrlSplicerCfgPanel::setModule(const ModulePtr &module)
{
    if (m_module)
        return;
    m_module = module.dynamicCast<ZCCtrlSplicerModule>();
    if (!m_module)
        return;
    ZCCtrlSplicerCfgPanelForm &f = *m_form;
    const QSharedPointer<st_SplicerModuleStru> data = m_module->splicerData();
    f.cmb_vendor->setCurrentIndex(data->company);
    f.cmb_type->setCurrentIndex(data->deviceType);
    f.cmb_splicerCom->setCurrentIndex(qMax(0, f.cmb_splicerCom->findText(data->com, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    f.cmb_splicerBaudRate->setCurrentIndex(qMax(0, f.cmb_splicerBaudRate->findText(QString::number(data->baudRate))));
    f.lineEdit_splicerAddress->setText(data->address);
    f.lineEdit_splicerPort->setText(QString::number(data->port));
    if (data->connectionType == 1) {
        f.stackedWidget->setCurrentWidget(f.page_splicerNet);
        f.rbtn_splicerUdp->setChecked(true);
    } else if (data->connectionType == 2) {
        f.stackedWidget->setCurrentWidget(f.page_splicerNet);
        f.rbtn_splicerTcp->setChecked(true);
    } else {
        f.stackedWidget->setCurrentWidget(f.page_splicerCom);
        f.rbtn_splicerCom->setChecked(true);
    }
    for (const auto &pair : data->audioMatrixInfo->signalSourceAudioInputMap)
        addMapRow(pair.first, pair.second, f.tableWidget_AudioInput);
    for (const auto &pair : data->audioMatrixInfo->windowAudioOutputMap)
        addMapRow(pair.first, pair.second, f.tableWidget_AudioOutput);
    showPackage(currentPackage());
}

CmdLetPtr ZCCtrlSplicerCfgPanel::currentPackage() const
{
    if (!m_module)
        return CmdLetPtr();
    const CmdLetPtr group = m_module->rootNode()->children.value(0);
    if (!group)
        return CmdLetPtr();
    return group->children.value(m_form->rbtn_switchAudio->isChecked() ? 0 : 1);
}

CmdLetPtr ZCCtrlSplicerCfgPanel::currentCommand() const
{
    return m_form->commands->currentCommand();
}

void ZCCtrlSplicerCfgPanel::showPackage(const CmdLetPtr &package)
{
    ZCCtrlSplicerCfgPanelForm &f = *m_form;
    if (!package) {
        // A hand-made module without its linkage packages: nothing to edit
        f.commands->setPackage(CmdLetPtr(new st_CommonCmdLet));
        f.details.detail->setEnabled(false);
        f.btn_AddCommand->setEnabled(false);
        return;
    }
    if (package->nodeType != 0)
        return;
    if (!package->isPackage()) {
        f.details.detail->setEnabled(false);
        return;
    }
    f.btn_AddCommand->setEnabled(true);
    f.commands->setPackage(package);
}

void ZCCtrlSplicerCfgPanel::onLinkageChanged()
{
    showPackage(currentPackage());
    if (m_form->rbtn_switchAudio->isChecked())
        m_form->hint->setText(QStringLiteral("%1\"#param1\"%2ID，\"#param2\"%3ID").arg(tr("请用"), tr("表示音频输入"), tr("表示音频输出")));
    else
        m_form->hint->setText(QStringLiteral("%1\"#param1\"%2ID，\"#param2\"%3").arg(tr("请用"), tr("表示音频输出"), tr("表示目标音量")));
}

QString ZCCtrlSplicerCfgPanel::nextIdOf(const QString &id)
{
    const auto number = [](const QString &digits) {
        bool ok = false;
        const int value = digits.toInt(&ok, 10);
        return ok ? value : 0;
    };
    int last = id.size() - 1;
    while (last >= 0 && id.at(last).isDigit() && id.at(last).unicode() < 128)
        --last;
    QString result;
    if (last < 0) {
        result = QString::number(qint64(number(id)) + 1);
    } else {
        const QString run = id.mid(last + 1);
        if (run.isEmpty())
            return id;
        result = id.left(last + 1) + QString::number(qint64(number(run)) + 1);
    }
    return result.size() > 10 ? id : result;
}

QList<QPair<QString, QString>> *ZCCtrlSplicerCfgPanel::pairsOf(QTableWidget *table) const
{
    if (!m_module)
        return nullptr;
    st_AudioMatrixInfoStru &matrix = *m_module->splicerData()->audioMatrixInfo;
    if (table == m_form->tableWidget_AudioInput)
        return &matrix.signalSourceAudioInputMap;
    if (table == m_form->tableWidget_AudioOutput)
        return &matrix.windowAudioOutputMap;
    return nullptr;
}

QTableWidget *ZCCtrlSplicerCfgPanel::tableOf(QLineEdit *edit) const
{
    QTableWidgetItem *item = m_editItems.value(edit);
    return item ? item->tableWidget() : nullptr;
}

void ZCCtrlSplicerCfgPanel::addPair(QTableWidget *table)
{
    QList<QPair<QString, QString>> *pairs = pairsOf(table);
    if (!pairs)
        return;
    QPair<QString, QString> pair(QStringLiteral("1"), QStringLiteral("1"));
    if (!pairs->isEmpty())
        pair = qMakePair(nextId(pairs->last().first), nextId(pairs->last().second));
    pairs->append(pair);
    addMapRow(pair.first, pair.second, table);
}

void ZCCtrlSplicerCfgPanel::removeMapRow(QTableWidget *table, int row)
{
    QList<QPair<QString, QString>> *pairs = pairsOf(table);
    if (!pairs || row < 1 || row >= table->rowCount())
        return;
    for (int column = 0; column < 2; ++column) {
        if (auto *edit = qobject_cast<QLineEdit *>(table->cellWidget(row, column)))
            m_editItems.remove(edit);
    }
    table->removeRow(row);
    if (row - 1 < pairs->size())
        pairs->removeAt(row - 1);
    restripeMapRows();
}

void ZCCtrlSplicerCfgPanel::restripeMapRows()
{
    for (QTableWidget *table : {m_form->tableWidget_AudioInput, m_form->tableWidget_AudioOutput}) {
        for (int row = 1; row < table->rowCount(); ++row) {
            const QString style = row % 2 == 1 ? QStringLiteral("border : none; background-color : #3c3d41;")
                                               : QStringLiteral("border : none; background-color : #2a2a2b;");
            for (int column = 0; column < 2; ++column) {
                if (QWidget *edit = table->cellWidget(row, column))
                    edit->setStyleSheet(style);
            }
        }
    }
}

bool ZCCtrlSplicerCfgPanel::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    QTableWidget *editTable = edit ? tableOf(edit) : nullptr;
    if (event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (editTable) {
            (editTable == m_form->tableWidget_AudioInput ? m_inputMenu : m_outputMenu)->exec(menuEvent->globalPos());
            return true;
        }
        for (QTableWidget *table : {m_form->tableWidget_AudioInput, m_form->tableWidget_AudioOutput}) {
            if (watched == table
                && table->indexAt(table->viewport()->mapFrom(table, menuEvent->pos())).isValid()) {
                (table == m_form->tableWidget_AudioInput ? m_inputMenu : m_outputMenu)->exec(menuEvent->globalPos());
                return true;
            }
        }
    }
    if (editTable && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // The edit goes with its row: removed once its own key handling is over
        const QPointer<QLineEdit> doomed(edit);
        QMetaObject::invokeMethod(
            this,
            [this, doomed] {
                if (QTableWidgetItem *item = doomed ? m_editItems.value(doomed) : nullptr)
                    removeMapRow(item->tableWidget(), item->row());
            },
            Qt::QueuedConnection);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace CentralControl
