#include "surfaces/mainwindow/dialogs/zdevelopmenttooldlg.h"

#include <QDateTime>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QTextEdit>

#include "actions/commands/cmddevsetting.h"
#include "engine/core/ivideoplayercom.h"
#include "base/common/inspect/qspyserver.h"
#include "surfaces/selftest/zautomatictestingdlg.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/dialogs/settings/zcomprotocoltestdlg.h"
#include "surfaces/views/zdebuginfopanel.h"
#include "base/core/zentrypoints.h"
#include "base/core/iengineaccess.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "surfaces/shell/widgets/zsettingcheckbox.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zdevelopmenttooldlg {
QPointer<QSpyServer> &spy()
{
    static QPointer<QSpyServer> server;
    return server;
}

// "%1年%2月%3日 %4时%5分%6秒%7毫秒" of an instant, local time, numbers without leading zeros.
QString clockText(const QString &form, qint64 msecs)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(msecs / 1000);
    const QDate date = at.date();
    const QTime time = at.time();
    return form.arg(date.year()).arg(date.month()).arg(date.day()).arg(time.hour()).arg(time.minute())
        .arg(time.second()).arg(msecs % 1000);
}
} // namespace zdevelopmenttooldlg

using namespace zdevelopmenttooldlg;

ZDevelopmentToolDlg::ZDevelopmentToolDlg(QWidget *parent)
    : QWidget(parent)
    , m_hard(new QRadioButton(tr("硬件同步时钟"), this))
    , m_soft(new QRadioButton(tr("软件同步时钟"), this))
    , m_realEdit(new QTextEdit(this))
    , m_adjustEdit(new QTextEdit(this))
    , m_label(new QLabel(this))
{
    setWindowTitle(QStringLiteral("ZDevelopmentToolDlg"));
    ZMsgEngine::instance()->subscribe(this, ZMsg::ClockTick);
    auto *grid = new QGridLayout(this);
    grid->addWidget(addCheck(QStringLiteral("checkBox_Log"), tr("启用日志打印"), false), 0, 0);
    grid->addWidget(addCheck(QStringLiteral("checkBox_RateOpt"), tr("开启帧率优化"), false), 0, 1);
    grid->addWidget(addTool(QStringLiteral("btn_TestTool"), tr("自动化测试")), 0, 2);
    grid->addWidget(addTool(QStringLiteral("btn_QSpy"), QStringLiteral("QSpy")), 0, 3);
    grid->addWidget(addCheck(QStringLiteral("checkBox_DrawLine"), tr("启用画线"), false), 1, 0);
    grid->addWidget(addCheck(QStringLiteral("checkBox_TimeAdjust"), tr("启用时间校正"), true), 1, 1);
    grid->addWidget(addTool(QStringLiteral("btn_DebugInfo"), tr("性能面板")), 1, 2);
    grid->addWidget(addCheck(QStringLiteral("checkBox_Decode"), tr("启用解码"), true), 2, 0);
    grid->addWidget(addCheck(QStringLiteral("checkBox_Render"), tr("启用渲染"), true), 2, 1);
    grid->addWidget(addTool(QStringLiteral("btn_ComProtocol"), tr("中控协议测试")), 2, 2);
    m_hard->setObjectName(QStringLiteral("radio_Hard"));
    m_soft->setObjectName(QStringLiteral("radio_Soft"));
    m_soft->setChecked(true);
    for (QRadioButton *radio : {m_hard, m_soft}) {
        radio->setStyleSheet(QStringLiteral("background:transparent;"));
        connect(radio, &QRadioButton::clicked, this,
                [this] { sendDevSetting(QStringLiteral("CoreClockType"), m_soft->isChecked() ? 0 : 1); });
    }
    grid->addWidget(m_hard, 3, 0);
    grid->addWidget(m_soft, 3, 1);
    m_realEdit->setObjectName(QStringLiteral("realEdit"));
    m_adjustEdit->setObjectName(QStringLiteral("adjustEdit"));
    m_label->setObjectName(QStringLiteral("label"));
    grid->addWidget(m_realEdit, 4, 0, 1, 4);
    grid->addWidget(m_adjustEdit, 5, 0, 1, 4);
    grid->addWidget(m_label, 6, 0, 1, 4);

    connect(button(QStringLiteral("checkBox_Log")), &QAbstractButton::clicked, this,
            [](bool checked) { sendDevSetting(QStringLiteral("CoreWriteLog"), checked); });
    connect(button(QStringLiteral("checkBox_RateOpt")), &QAbstractButton::clicked, this,
            [](bool checked) { sendDevSetting(QStringLiteral("unCoreOptmize"), !checked); });
    connect(button(QStringLiteral("checkBox_DrawLine")), &QAbstractButton::clicked, this,
            [](bool checked) { sendDevSetting(QStringLiteral("DrawLine"), checked); });
    connect(button(QStringLiteral("checkBox_TimeAdjust")), &QAbstractButton::clicked, this,
            [](bool checked) { sendDevSetting(QStringLiteral("CorrectClock"), checked); });
    // Straight to this host's engine; a failure (engine not started) is ignored
    connect(button(QStringLiteral("checkBox_Decode")), &QAbstractButton::clicked, this, [](bool checked) {
        if (IVideoPlayerCOM *engine = engineInUse())
            engine->EnableDecode(checked);
    });
    connect(button(QStringLiteral("checkBox_Render")), &QAbstractButton::clicked, this, [](bool checked) {
        if (IVideoPlayerCOM *engine = engineInUse())
            engine->EnableRender(checked);
    });
    connect(button(QStringLiteral("btn_DebugInfo")), &QAbstractButton::clicked, this, [this] { showTool(0); });
    connect(button(QStringLiteral("btn_TestTool")), &QAbstractButton::clicked, this, [this] { showTool(1); });
    connect(button(QStringLiteral("btn_ComProtocol")), &QAbstractButton::clicked, this, [this] { showTool(2); });
    connect(button(QStringLiteral("btn_QSpy")), &QAbstractButton::clicked, this, &ZDevelopmentToolDlg::startSpyServer);
}

ZDevelopmentToolDlg::~ZDevelopmentToolDlg()
{
    // The tools have no parent: the dock only shows them
    delete m_performancePanel.data();
    delete m_selfTestDialog.data();
    delete m_protocolTestDialog.data();
}

ZUILIB::ZToolButton *ZDevelopmentToolDlg::addCheck(const QString &name, const QString &text, bool checked)
{
    ZUILIB::ZToolButton *check = makeSettingCheckBox(name, text, this);
    check->setChecked(checked);
    return check;
}

ZUILIB::ZToolButton *ZDevelopmentToolDlg::addTool(const QString &name, const QString &text)
{
    auto *tool = new ZUILIB::ZToolButton(this);
    tool->setObjectName(name);
    tool->setText(text);
    ZUILIB::setButtonImageWithLayout(tool, sharedPicture(QStringLiteral(":/mediaitem/Resources/mediaItem/iconSendBtn.png")),
                                     {}, {});
    return tool;
}

ZUILIB::ZToolButton *ZDevelopmentToolDlg::button(const QString &objectName) const
{
    return findChild<ZUILIB::ZToolButton *>(objectName);
}

QSpyServer *ZDevelopmentToolDlg::spyServer()
{
    return spy().data();
}

void ZDevelopmentToolDlg::sendDevSetting(const QString &key, const QVariant &value)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::DevSetting(QVariantMap{{key, value}})));
}

void ZDevelopmentToolDlg::showTool(int tool)
{
    if (!m_toolDock)
        m_toolDock = new QDockWidget(CreateZorvane(kZorvaneStartupKey));
    QWidget *widget = nullptr;
    QString title;
    switch (tool) {
    case 0:
        if (!m_performancePanel)
            m_performancePanel = new ZDebugInfoPanel;
        widget = m_performancePanel;
        title = tr("性能查看");
        break;
    case 1:
        if (!m_selfTestDialog)
            m_selfTestDialog = new ZAutomaticTestingDlg;
        widget = m_selfTestDialog;
        title = tr("自动化测试");
        break;
    default:
        if (!m_protocolTestDialog)
            m_protocolTestDialog = new ZComProtocolTestDlg;
        widget = m_protocolTestDialog;
        title = tr("中控协议测试");
        break;
    }
    const QSize ownSize = widget->size();
    // A tool shown before stays alive: it is taken out of the dock, hidden, without a parent
    if (QWidget *previous = m_toolDock->widget(); previous && previous != widget) {
        m_toolDock->setWidget(nullptr);
        previous->hide();
        previous->setParent(nullptr);
    }
    m_toolDock->setWidget(widget);
    m_toolDock->setFloating(true);
    m_toolDock->setAllowedAreas(Qt::NoDockWidgetArea);
    m_toolDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                            | QDockWidget::DockWidgetFloatable);
    m_toolDock->resize(tool == 0 ? QSize(1070, 780) : ownSize);
    m_toolDock->setWindowTitle(title);
    widget->show();
    m_toolDock->show();
    if (tool == 0)
        m_performancePanel->refreshAll();
}

void ZDevelopmentToolDlg::startSpyServer()
{
    if (spy())
        return;
    spy() = new QSpyServer(CreateZorvane(kZorvaneStartupKey));
}

void ZDevelopmentToolDlg::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::ClockTick)
        return QWidget::customEvent(event);
    if (const auto report = zmsg::read<ZMsg::ClockTick>(event))
        showClockReport(*report);
    event->accept();
}

void ZDevelopmentToolDlg::showClockReport(const QString &report)
{
    const QStringList fields = report.split(QLatin1Char(','));
    // The loader always sends two fields; anything shorter is not a report
    if (fields.size() < 2)
        return;
    if (report.contains(QLatin1String("error"))) {
        m_label->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))
                         + tr(" 备端获取基准时钟失败 %1").arg(fields.value(1).toInt()));
        return;
    }
    m_adjustEdit->setPlainText(clockText(tr("校正时钟:%1年%2月%3日 %4时%5分%6秒%7毫秒"), fields.at(0).toLongLong()));
    m_realEdit->setPlainText(clockText(tr("实时时钟:%1年%2月%3日 %4时%5分%6秒%7毫秒"), fields.at(1).toLongLong()));
}
