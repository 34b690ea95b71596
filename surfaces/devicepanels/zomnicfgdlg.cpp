#include "surfaces/devicepanels/zomnicfgdlg.h"
#include "surfaces/devicepanels/zsurfacesdevicepanelsinit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "drivers/devices/omnicomcontroller.h"
#include "drivers/devices/omnimanager.h"
#include "base/common/widgets/zbrushbackgroundfilter.h"

namespace {

const char *const kSwitchStyle =
    "QCheckBox{background:#1d1d1d;}QCheckBox::indicator{width:32px;height:16px;}"
    "QCheckBox::indicator::checked{image:url(:/timecode/Resources/timecode/icon_openxu.png);}"
    "QCheckBox::indicator::unchecked{image:url(:/timecode/Resources/timecode/icon_closexu.png);}";

QString sizeText(const st_OmniDevInfoStru &record)
{
    return QStringLiteral("%1*%2").arg(record.width).arg(record.height);
}

QString insideName(const st_OmniDevInfoStru &record)
{
    return QStringLiteral("       PSOmni_") + QString::number(record.devNo);
}

} // namespace

void ZOmniCfgDlg::Form::setupUi(QWidget *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ZOmniCfgDlg"));
    dialog->resize(543, 338);
    dialog->setMinimumWidth(543);
    dialog->setMaximumWidth(547);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(0, 0, 2, 0);

    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFixedHeight(35);
    frame->setStyleSheet(QStringLiteral("background-color:#2a2a2c;"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    tabbar = new QTabBar(frame);
    tabbar->setObjectName(QStringLiteral("tabbar"));
    horizontalLayout->addWidget(tabbar);
    horizontalLayout->addItem(new QSpacerItem(119, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(frame);

    frame_2 = new QFrame(dialog);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    frame_2->setMinimumHeight(300);
    frame_2->setFrameShape(QFrame::StyledPanel);
    frame_2->setFrameShadow(QFrame::Raised);
    verticalLayout_2 = new QVBoxLayout(frame_2);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    tableWidget = new QTableWidget(frame_2);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    verticalLayout_2->addWidget(tableWidget);
    notify = new QLabel(frame_2);
    notify->setObjectName(QStringLiteral("notify"));
    notify->setFixedHeight(31);
    notify->setStyleSheet(QStringLiteral("color:gray;"));
    verticalLayout_2->addWidget(notify);
    verticalLayout->addWidget(frame_2);

    retranslateUi(dialog);
}

void ZOmniCfgDlg::Form::retranslateUi(QWidget *)
{
    notify->setText(ZOmniCfgDlg::tr("此处分辨率需与windows显示设置需保持一致"));
}

ZOmniCfgDlg::ZOmniCfgDlg(QWidget *parent) : ZDialogContentBase(parent), ui(new Form)
{
    ui->setupUi(this);
    ui->tabbar->addTab(tr("内置Omni"));
    ui->tabbar->addTab(tr("外置Omni"));
    ui->tabbar->setUsesScrollButtons(false);
    ui->tabbar->setExpanding(false);
    ui->tabbar->setDrawBase(false);
    ui->tabbar->setMovable(false);
    setupTable();

    OmniComController *controller = OmniComController::instance();
    connect(ui->tableWidget, &QTableWidget::currentItemChanged, this, &ZOmniCfgDlg::currentItemChanged);
    connect(ui->tabbar, &QTabBar::currentChanged, this, &ZOmniCfgDlg::currentOmniTypeChanged);
    connect(controller, &OmniComController::OmniDevResolutionRatioChanged, this,
            &ZOmniCfgDlg::OmniDevResolutionRatioChanged);
    connect(controller, &OmniComController::OmniDevsChanged, this, &ZOmniCfgDlg::OmniDevsChanged);
    ui->tabbar->setCurrentIndex(0);
    fillInsideTable();
}

ZOmniCfgDlg::~ZOmniCfgDlg()
{
    delete ui;
}

void ZOmniCfgDlg::setupTable()
{
    QTableWidget *table = ui->tableWidget;
    table->setFixedWidth(543);
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(QStringLiteral(
        "QTableWidget{alternate-background-color:#48494c;background:#2a2a2b;selection-background-color:#255085;"
        "color:rgb(238,238,238);selection-color:rgb(238,238,238);border:1px solid #48494c;outline:none;}"
        "QHeaderView::section{background:#48494c;min-height:30px;}"));
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setCornerButtonEnabled(true);
    table->horizontalHeader()->setDefaultSectionSize(150);
    table->horizontalHeader()->setMinimumSectionSize(25);
    table->verticalHeader()->setDefaultSectionSize(30);
    table->verticalHeader()->setMinimumSectionSize(30);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalScrollBar()->setSingleStep(30);
    table->viewport()->installEventFilter(makeStripedBackgroundFilter(30, table->viewport()));
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setHighlightSections(true);
    table->horizontalHeader()->setFocusPolicy(Qt::NoFocus);
}

void ZOmniCfgDlg::prepareTable(const QStringList &labels)
{
    QTableWidget *table = ui->tableWidget;
    table->setRowCount(0);
    table->setColumnCount(3);
    for (int column = 0; column < 3; ++column)
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    table->setHorizontalHeaderLabels(labels);
}

int ZOmniCfgDlg::appendRow(const st_OmniDevInfoStru &record, const QString &name)
{
    QTableWidget *table = ui->tableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    auto *port = new QTableWidgetItem(QStringLiteral("      ") + record.comName);
    port->setData(Qt::UserRole, record.devId);
    port->setFlags(port->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, 0, port);
    auto *label = new QTableWidgetItem(name);
    label->setFlags(label->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, 1, label);
    return row;
}

void ZOmniCfgDlg::fillInsideTable()
{
    ui->notify->hide();
    prepareTable({QStringLiteral("       ") + tr("COM"), QStringLiteral("       ") + tr("名称"),
                  QStringLiteral("       ") + tr("开关")});
    for (const QSharedPointer<st_OmniDevInfoStru> &record : OmniComController::instance()->insideOmniDevs()) {
        const int row = appendRow(*record, insideName(*record));
        auto *cell = new QWidget;
        cell->setStyleSheet(QStringLiteral("background:transparent;"));
        cell->setFixedSize(90, 30);
        auto *layout = new QHBoxLayout(cell);
        auto *box = new QCheckBox(cell);
        box->setCheckable(true);
        box->setFixedSize(32, 16);
        box->setChecked(record->isOn);
        layout->addWidget(box);
        ui->tableWidget->setCellWidget(row, 2, cell);
        connect(box, &QCheckBox::clicked, this, [this, record](bool checked) {
            insideOmniDevOnOff(record->devId, checked);
        });
    }
    setStyleSheet(QString::fromLatin1(kSwitchStyle));
}

void ZOmniCfgDlg::fillOutsideTable()
{
    ui->notify->show();
    prepareTable({QStringLiteral("       ") + tr("COM"), tr("显示口名称"), QStringLiteral("  ") + tr("分辨率")});
    OmniComController *controller = OmniComController::instance();
    for (const QSharedPointer<st_OmniDevInfoStru> &record : controller->outsideOmniDevs()) {
        const int row = appendRow(*record, record->name);
        auto *cell = new QWidget;
        cell->setStyleSheet(QStringLiteral("background:transparent;"));
        cell->setFixedSize(110, 30);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *choice = new QComboBox(cell);
        choice->setFixedWidth(100);
        choice->setStyleSheet(QStringLiteral("background:transparent;"));
        choice->addItems(controller->resolutionRatios());
        layout->addWidget(choice);
        const QString size = sizeText(*record);
        if (size == QLatin1String("0*0")) {
            choice->hide();
            auto *text = new QLabel(size, cell);
            layout->addWidget(text);
        } else {
            choice->setCurrentText(size);
        }
        ui->tableWidget->setCellWidget(row, 2, cell);
        const QString devId = record->devId;
        connect(choice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, devId](int index) { OmniDevResolutionRatio(devId, index); });
    }
}

void ZOmniCfgDlg::refreshRow(const QString &devId)
{
    QTableWidget *table = ui->tableWidget;
    const QSharedPointer<st_OmniDevInfoStru> record = OmniComController::instance()->findOmniDev(devId);
    if (!record)
        return;
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem *port = table->item(row, 0);
        if (!port || port->data(Qt::UserRole).toString() != devId)
            continue;
        port->setText(QStringLiteral("      ") + record->comName);
        QWidget *cell = table->cellWidget(row, 2);
        if (ui->tabbar->currentIndex() == 0) {
            if (QTableWidgetItem *name = table->item(row, 1))
                name->setText(insideName(*record));
            if (cell) {
                for (QCheckBox *box : cell->findChildren<QCheckBox *>())
                    box->setChecked(record->isOn);
            }
        } else {
            if (QTableWidgetItem *name = table->item(row, 1))
                name->setText(QStringLiteral("Omni_") + sizeText(*record));
            if (cell) {
                for (QComboBox *choice : cell->findChildren<QComboBox *>()) {
                    const QSignalBlocker blocker(choice);
                    choice->setCurrentText(sizeText(*record));
                }
            }
        }
        return;
    }
}

void ZOmniCfgDlg::currentItemChanged(QTableWidgetItem *, QTableWidgetItem *) {}

void ZOmniCfgDlg::currentOmniTypeChanged(int index)
{
    if (index == 0)
        fillInsideTable();
    else if (index == 1)
        fillOutsideTable();
}

void ZOmniCfgDlg::OmniDevResolutionRatioChanged(bool inside, QString devId)
{
    const int tab = ui->tabbar->currentIndex();
    if ((tab == 0 && inside) || (tab == 1 && !inside))
        refreshRow(devId);
}

void ZOmniCfgDlg::OmniDevsChanged(bool inside)
{
    const int tab = ui->tabbar->currentIndex();
    if (tab == 0 && inside)
        fillInsideTable();
    else if (tab == 1 && !inside)
        fillOutsideTable();
}

void ZOmniCfgDlg::insideOmniDevOnOff(QString devid, bool isOn)
{
    OmniComController::instance()->switchInsideOmniDev(devid, isOn);
}

void ZOmniCfgDlg::OmniDevResolutionRatio(QString devid, int index)
{
    OmniComController::instance()->setOmniDevResolutionRatio(devid, index);
}

void installOmniPage()
{
    // The Omni manager's configuration dialog shows this body.
    OmniManager::installPageMaker([]() -> ZDialogContentBase * { return new ZOmniCfgDlg; });
}
