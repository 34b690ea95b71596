#include "surfaces/views/zmonitorndisettingpanel.h"
#include "surfaces/views/zsurfacesviewsinit.h"

#include "model/stage/imonitorfeeddialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"

ZMonitorNDISettingPanel::ZMonitorNDISettingPanel(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("ZMonitorNDISettingDlg"));
    resize(543, 342);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(tr("显示口列表"), this);
    caption->setStyleSheet(QStringLiteral("font: 75 10.5pt \"微软雅黑\";"));
    caption->setMinimumHeight(40);
    layout->addWidget(caption);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QStringLiteral("QFrame#frame{border:1px solid #48494c;}"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(frame);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    frameLayout->addWidget(m_table);
    layout->addWidget(frame);

    m_table->setMinimumSize(541, 300);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->horizontalHeader()->setDefaultSectionSize(30);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({QStringLiteral(" "), tr("名称"), tr("分辨率"), tr("帧率"), tr("发送")});
    const int widths[] = {15, 150, 130, 130};
    for (int column = 0; column < 4; ++column)
        m_table->setColumnWidth(column, widths[column]);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget{border:0px;outter:0px;}\t\tQTableView::item:selected{background:#255085; color:#eeeeee}"
        "\t\tQComboBox{ background:transparent; padding-left:0px;}\t\tQComboBox QAbstractItemView {background: "
        "#2a2a2c;}\t\tQComboBox::drop-down {margin-top:6px;} \t\tQLabel{background:transparent;}"));
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background:#46474B;color:#FFFFFF;height:30px; \t\tfont: 75 11pt \"Microsoft YaHei "
        "UI\";border:0px solid #000000;}"));
    m_table->viewport()->installEventFilter(makeStripedBackgroundFilter(30, m_table));
    fillTable();
}

ZMonitorNDISettingPanel::~ZMonitorNDISettingPanel() = default;

const QStringList &ZMonitorNDISettingPanel::resolutions()
{
    static const QStringList list{
        QStringLiteral("1920*1080"), QStringLiteral("1768*992"), QStringLiteral("1680*1050"),
        QStringLiteral("1600*1200"), QStringLiteral("1600*1024"), QStringLiteral("1600*900"),
        QStringLiteral("1366*768"),  QStringLiteral("1360*768"),  QStringLiteral("1280*1024"),
        QStringLiteral("1280*960"),  QStringLiteral("1280*800"),  QStringLiteral("1280*768"),
        QStringLiteral("1280*720"),  QStringLiteral("1176*664"),  QStringLiteral("1152*864"),
        QStringLiteral("1024*768"),  QStringLiteral("800*600")};
    return list;
}

const QStringList &ZMonitorNDISettingPanel::frameRates()
{
    static const QStringList list{QStringLiteral("1"),  QStringLiteral("5"),  QStringLiteral("10"), QStringLiteral("15"),
                                  QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")};
    return list;
}

void ZMonitorNDISettingPanel::fillTable()
{
    m_settings.clear();
    m_table->setRowCount(0);
    const QList<ZMonitorItem *> monitors = MonitorManagerGetter()->monitorList();
    m_table->setRowCount(monitors.size());
    for (int row = 0; row < monitors.size(); ++row) {
        ZMonitorItem *monitor = monitors[row];
        const st_MonitorInfoStru &info = monitor->getInfo();
        m_settings[monitor] = info.ndiConfig();

        auto *name = new QLabel(info.name);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_table->setCellWidget(row, 1, name);

        auto *size = new QComboBox;
        size->setFixedWidth(96);
        size->addItems(resolutions());
        // A size not offered shows the first entry; the stored one stays until another is picked
        size->setCurrentText(QStringLiteral("%1*%2").arg(info.ndi_w).arg(info.ndi_h));
        m_table->setCellWidget(row, 2, size);

        auto *rate = new QComboBox;
        rate->setFixedWidth(40);
        rate->addItems(frameRates());
        rate->setCurrentText(QString::number(info.ndi_fps));
        m_table->setCellWidget(row, 3, rate);

        // The switch at its own 32 x 16, in the middle of its cell: the buttons' padding of the
        // program's style would leave its picture a dot
        auto *cell = new QWidget;
        auto *centre = new QHBoxLayout(cell);
        centre->setContentsMargins(0, 0, 0, 0);
        auto *send = new QPushButton(cell);
        send->setObjectName(QStringLiteral("ndiSendSwitch"));
        send->setCheckable(true);
        send->setFixedSize(32, 16);
        send->setChecked(info.ndi_on);
        // No padding: the application's button padding would shrink the switch picture to a dot
        send->setStyleSheet(QStringLiteral(
            "QPushButton {border:none; padding:0px; background-color: transparent; "
            "image:url(:/timecode/Resources/timecode/icon_closexu.png);}\t\t\tQPushButton:checked {border:none; "
            "padding:0px; background-color: transparent; image:url(:/timecode/Resources/timecode/icon_openxu.png);}"));
        centre->addWidget(send, 0, Qt::AlignCenter);
        m_table->setCellWidget(row, 4, cell);

        connect(size, &QComboBox::currentTextChanged, this, [this, monitor](const QString &text) {
            const QStringList parts = text.split(QLatin1Char('*'));
            m_settings[monitor].ndi_w = parts.value(0).toInt();
            m_settings[monitor].ndi_h = parts.value(1).toInt();
        });
        connect(rate, &QComboBox::currentTextChanged, this,
                [this, monitor](const QString &text) { m_settings[monitor].ndi_fps = text.toInt(); });
        connect(send, &QPushButton::toggled, this, [this, monitor](bool on) { m_settings[monitor].ndi_on = on; });
    }
}

void installNdiSendPanel()
{
    // The monitor manager's "NDI发送" dialog shows this body.
    NdiSendPanelHooks hooks;
    hooks.make = []() -> QWidget * { return new ZMonitorNDISettingPanel; };
    hooks.settings = [](QWidget *panel) {
        auto *body = qobject_cast<ZMonitorNDISettingPanel *>(panel);
        return body ? body->settings() : QMap<ZMonitorItem *, st_MonitorNDIConfig>();
    };
    installNdiSendPanelHooks(hooks);
}
