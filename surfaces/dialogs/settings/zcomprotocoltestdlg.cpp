#include "surfaces/dialogs/settings/zcomprotocoltestdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

#include "drivers/devices/zdevlog.h"
#include "drivers/devices/znetcontroldev.h"
#include "model/effects/zrendereffectobj.h"
#include "drivers/devices/zvideoprotocol.h"

namespace zcomprotocoltest {

const char *const ButtonStyle = "QPushButton{color:#e6e9ef;background:#3A4152;border:1px solid #4C5568;"
                                "border-radius:2px;padding:3px 10px;}"
                                "QPushButton:hover{background:#46506A;}"
                                "QPushButton:pressed{background:#2F6FD0;}"
                                "QPushButton:disabled{color:#7A8090;background:#30343F;}";

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(quint8(v)));
    return out;
}

// The last value of each dial for the program's run; -1 until its first change
int g_dialValue[2] = {-1, -1};

} // namespace zcomprotocoltest

ZLocalControlDev::ZLocalControlDev(int kind, QObject *parent)
    : ZControlDev(-1, kind, parent)
{
}

bool ZLocalControlDev::write(const char *data, qint64 length, const QByteArray &)
{
    QMutexLocker lock(&m_writtenMutex);
    m_lastWritten = QByteArray(data, int(qBound<qint64>(0, length, 1 << 20)));
    ++m_writeCount;
    return true;
}

QString ZLocalControlDev::portText() const
{
    return kind() == Serial ? QStringLiteral("串口(测试)") : QStringLiteral("网口(测试)");
}

QByteArray ZLocalControlDev::lastWritten() const
{
    QMutexLocker lock(&m_writtenMutex);
    return m_lastWritten;
}

int ZLocalControlDev::writeCount() const
{
    QMutexLocker lock(&m_writtenMutex);
    return m_writeCount;
}

const QMap<int, QByteArray> &ZComProtocolTestDlg::headerTable()
{
    using zcomprotocoltest::bytes;
    static const QMap<int, QByteArray> table{
        {0, bytes({0x14, 0x00, 0x00, 0x0A, 0x00})},
        {1, bytes({0x14, 0x00, 0x0A, 0x0A, 0x00, 0xAA, 0x00})},
        {2, bytes({0x14, 0x00, 0x0A, 0x0A, 0x00, 0x55, 0x00})},
        {3, bytes({0x14, 0x00, 0x0A, 0x0A, 0x00, 0x00, 0x00})},
        {4, bytes({0x14, 0x00, 0x1C, 0x0A, 0x00})},
        {5, bytes({0x14, 0x00, 0x15, 0x0A, 0x00})},
        {6, bytes({0x14, 0x00, 0x16, 0x0A, 0x00})},
        {7, bytes({0x14, 0x00, 0x17, 0x0A, 0x00})},
        {8, bytes({0x14, 0x00, 0x18, 0x0A, 0x00})},
        {9, bytes({0x14, 0x02, 0x00, 0x0A, 0x00})},
        {10, bytes({0x14, 0x02, 0x03, 0x0A, 0x00})},
        {11, bytes({0x14, 0x02})},
        {12, bytes({0x14, 0x01})},
        {13, bytes({0x14})},
        {14, bytes({0x14, 0x02, 0x01, 0x0A, 0x00})},
        {15, bytes({0x14, 0x02, 0x04, 0x0A, 0x00})},
        {16, bytes({0x14, 0x02, 0x05, 0x0C, 0x00, 0x01})},
        {17, bytes({0x14, 0x02, 0x04, 0x0B, 0x00})},
        {18, bytes({0x14, 0x02, 0x05, 0x0D, 0x00})},
    };
    return table;
}

QByteArray ZComProtocolTestDlg::buildFrame(const QList<int> &values)
{
    if (values.isEmpty())
        return QByteArray();
    const auto header = headerTable().constFind(values.first());
    if (header == headerTable().constEnd())
        return QByteArray();
    QByteArray frame = *header;
    for (int i = 1; i < values.size(); ++i)
        frame.append(char(quint8(values.at(i) & 0xFF)));
    quint8 sum = 0;
    for (char c : qAsConst(frame))
        sum = quint8(sum + quint8(c));
    frame.append(char(sum));
    frame.append('\r');
    frame.append('\n');
    return frame;
}

ZComProtocolTestDlg::ZComProtocolTestDlg(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_serial(new ZLocalControlDev(ZControlDev::Serial))
    , m_network(new ZLocalControlDev(ZControlDev::Udp))
{
    setObjectName(QStringLiteral("ZComProtocolTestDlg"));
    m_serial->setProtocol(new ZVideoProtocol(m_serial));
    m_network->setProtocol(new ZVideoProtocol(m_network));
    buildControls();
    connectControls();
    lockCommands();
}

ZComProtocolTestDlg::~ZComProtocolTestDlg()
{
    delete m_serial;
    delete m_network;
}

QAbstractButton *ZComProtocolTestDlg::commandButton(const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void ZComProtocolTestDlg::buildControls()
{
    resize(788, 522);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("ZComProtocolTestDlg{background:#2A2E3A;} QLabel,QCheckBox{color:#d8dde3;}"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("硬件;"), this));
    m_model = new QComboBox(this);
    m_model->setObjectName(QStringLiteral("comboBox"));
    m_model->addItems({QStringLiteral("Orca"), QStringLiteral("Vega"), QStringLiteral("Lyra"), QStringLiteral("Pavo")});
    top->addWidget(m_model);
    top->addWidget(new QLabel(tr("方式:"), this));
    m_connection = new QComboBox(this);
    m_connection->setObjectName(QStringLiteral("comboBoxType"));
    m_connection->addItems({tr("串口"), tr("网口")});
    top->addWidget(m_connection);
    QAbstractButton *config = commandButton("btnCfg", tr("发送配置"));
    config->setParent(this);
    config->setStyleSheet(QLatin1String(zcomprotocoltest::ButtonStyle));
    top->addWidget(config);
    top->addStretch(1);
    column->addLayout(top);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setWidgetResizable(true);
    m_commands = new QWidget;
    m_commands->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_commands->setStyleSheet(QLatin1String(zcomprotocoltest::ButtonStyle));
    auto *rows = new QVBoxLayout(m_commands);
    rows->setSpacing(6);
    auto row = [rows](std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch(1);
        rows->addLayout(line);
    };
    auto spin = [](const char *name) {
        auto *box = new QSpinBox;
        box->setObjectName(QLatin1String(name));
        box->setRange(0, 99);
        box->setValue(0);
        return box;
    };

    row({commandButton("btnBlackScreen", tr("黑屏")), commandButton("btnUnBlackScreen", tr("取消黑屏")),
         commandButton("btnBlackScreenReverse", tr("黑屏/取消黑屏"))});
    m_mode = new QComboBox;
    m_mode->setObjectName(QStringLiteral("comboBoxMode"));
    m_mode->addItems({tr("当前模式"), tr("实时模式"), tr("预编模式")});
    row({m_mode, commandButton("btnPlay", tr("播放")), commandButton("btnPause", tr("暂停")),
         commandButton("btnStop", tr("停止"))});
    row({commandButton("btnMute", tr("静音")), commandButton("btnDeMute", tr("取消静音")),
         commandButton("btnMuteRev", tr("静音/取消"))});
    row({commandButton("btnOpenDisp", tr("打开显示口")), commandButton("btnCloseDisp", tr("关闭显示口"))});
    m_group = spin("spinBoxGroup");
    m_index = spin("spinBoxIndex");
    row({new QLabel(tr("组：")), m_group, new QLabel(tr("号：")), m_index, commandButton("btnCallKV", tr("调用主KV")),
         commandButton("btnSwitchGroup", tr("切预案组")), commandButton("btnCallPreplanByIndex", tr("按个数调用预案")),
         commandButton("btnCallPreplanByGroup", tr("按组调用预案"))});
    row({commandButton("btnCut", tr("直切")), commandButton("btnTake", tr("淡入淡出"))});
    m_project = spin("spinBoxProjectIndex");
    row({m_project, commandButton("btnLoadProjiect", tr("加载工程"))});

    m_lyraRow = new QFrame;
    m_lyraRow->setObjectName(QStringLiteral("frame_8"));
    auto *lyra = new QHBoxLayout(m_lyraRow);
    lyra->setContentsMargins(0, 0, 0, 0);
    lyra->addWidget(new QLabel(tr("特效操作(Lyra)：")));
    m_effects = new QComboBox;
    m_effects->setObjectName(QStringLiteral("comboBoxEffets"));
    for (const EffectCatalogueEntry &entry : qAsConst(g_EffectStringList))
        m_effects->addItem(std::get<2>(entry));
    lyra->addWidget(m_effects);
    lyra->addWidget(commandButton("btnEffectAdd", tr("添加特效")));
    lyra->addWidget(commandButton("btnEffectRemove", tr("删除特效")));
    lyra->addWidget(new QLabel(tr("  特效参数 ")));
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setRange(0, 4050);
    m_slider->setSingleStep(1);
    m_slider->setMinimumWidth(160);
    lyra->addWidget(m_slider);
    lyra->addStretch(1);
    rows->addWidget(m_lyraRow);

    m_vegaRow = new QFrame;
    m_vegaRow->setObjectName(QStringLiteral("frame_9"));
    auto *vega = new QHBoxLayout(m_vegaRow);
    vega->setContentsMargins(0, 0, 0, 0);
    vega->addWidget(new QLabel(tr("特效操作(Vega/Pavo)：")));
    for (int bit = 0; bit < 8; ++bit) {
        auto *box = new QCheckBox(QString::number(bit + 1));
        box->setObjectName(QStringLiteral("checkBox%1").arg(bit));
        m_bits << box;
        vega->addWidget(box);
    }
    vega->addWidget(commandButton("btnEffects", tr("特效使能")));
    for (int d = 0; d < 2; ++d) {
        m_dials[d] = new QDial;
        m_dials[d]->setObjectName(QStringLiteral("dial%1").arg(d));
        m_dials[d]->setRange(0, 99);
        m_dials[d]->setValue(0);
        m_dials[d]->setFixedSize(48, 48);
        vega->addWidget(m_dials[d]);
    }
    vega->addStretch(1);
    rows->addWidget(m_vegaRow);
    rows->addStretch(1);
    m_scroll->setWidget(m_commands);
    column->addWidget(m_scroll, 1);

    // The text commands: always usable
    auto *text = new QHBoxLayout;
    text->addWidget(new QLabel(tr("文本命令:"), this));
    auto *textButtons = new QWidget(this);
    textButtons->setStyleSheet(QLatin1String(zcomprotocoltest::ButtonStyle));
    auto *textRow = new QHBoxLayout(textButtons);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->addWidget(commandButton("btnTextRun", tr("播放")));
    textRow->addWidget(commandButton("btnTextHalt", tr("暂停")));
    m_cue = spin("spinBoxCue");
    textRow->addWidget(m_cue);
    textRow->addWidget(commandButton("btnTextGoto", tr("跳转到预案")));
    textRow->addWidget(commandButton("btnTextGotoRun", tr("跳转到预案并播放")));
    text->addWidget(textButtons);
    text->addStretch(1);
    column->addLayout(text);
}

void ZComProtocolTestDlg::connectControls()
{
    auto onClick = [this](const char *name, std::function<void()> job) {
        if (auto *button = findChild<QAbstractButton *>(QLatin1String(name)))
            connect(button, &QAbstractButton::clicked, this, [job] { job(); });
    };
    auto send = [this](std::initializer_list<int> values) { sendCommand(QList<int>(values)); };
    connect(m_model, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { lockCommands(); });
    connect(m_connection, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { lockCommands(); });
    onClick("btnCfg", [this] { sendConfiguration(); });
    onClick("btnBlackScreen", [send] { send({1}); });
    onClick("btnUnBlackScreen", [send] { send({2}); });
    onClick("btnBlackScreenReverse", [send] { send({3}); });
    onClick("btnMute", [send] { send({4, 0xAA, 0}); });
    onClick("btnDeMute", [send] { send({4, 0x55, 0}); });
    onClick("btnMuteRev", [send] { send({4, 0, 0}); });
    onClick("btnPlay", [this, send] { send({5, m_mode->currentIndex(), 0}); });
    onClick("btnPause", [this, send] { send({6, m_mode->currentIndex(), 0}); });
    onClick("btnStop", [this, send] { send({7, m_mode->currentIndex(), 0}); });
    onClick("btnOpenDisp", [send] { send({8, 0xAA, 0}); });
    onClick("btnCloseDisp", [send] { send({8, 0x55, 0}); });
    onClick("btnCallKV", [this, send] { send({9, m_index->value() + 1, m_sentCount & 0xFF}); });
    onClick("btnSwitchGroup", [this, send] { send({10, m_index->value() >> 8, m_index->value() & 0xFF}); });
    onClick("btnCallPreplanByGroup",
            [this, send] { send({11, m_index->value() + 0x11, 0x0A, 0, m_group->value(), 0}); });
    onClick("btnCallPreplanByIndex", [this, send] { send({12, m_index->value() + 0x11, 0x0A, 0, 0, 0}); });
    onClick("btnLoadProjiect", [this, send] { send({13, 0, m_project->value() + 1, 0x0A, 0, 0, 0}); });
    onClick("btnCut", [send] { send({14, 1, 0}); });
    onClick("btnTake", [send] { send({14, 0, 0}); });
    onClick("btnEffectAdd", [this, send] { send({15, m_effects->currentIndex() + 1, 1}); });
    onClick("btnEffectRemove", [this, send] { send({15, m_effects->currentIndex() + 1, 0}); });
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int v) { sendCommand({16, m_effects->currentIndex() + 1, v >> 8, v & 0xFF}); });
    onClick("btnEffects", [this, send] { send({17, 0, effectBits(), 0}); });
    for (int d = 0; d < 2; ++d)
        connect(m_dials[d], &QDial::valueChanged, this, [this, d](int v) { sendDial(d, v); });
    const QString jump = QStringLiteral("gotoControlCue\"%1\"");
    onClick("btnTextRun", [this] { runText({QStringLiteral("run")}); });
    onClick("btnTextHalt", [this] { runText({QStringLiteral("halt")}); });
    onClick("btnTextGoto", [this, jump] { runText({jump.arg(m_cue->value())}); });
    onClick("btnTextGotoRun", [this, jump] { runText({jump.arg(m_cue->value()), QStringLiteral("run")}); });
}

void ZComProtocolTestDlg::lockCommands()
{
    m_scroll->setEnabled(false);
}

void ZComProtocolTestDlg::sendConfiguration()
{
    m_scroll->setEnabled(true);
    m_lyraRow->setEnabled(false);
    m_vegaRow->setEnabled(false);
    int code = 0x00;
    switch (m_model->currentIndex()) {
    case 1: // Vega
        m_vegaRow->setEnabled(true);
        code = 0x55;
        break;
    case 2: // Lyra
        m_lyraRow->setEnabled(true);
        code = 0x88;
        break;
    case 3: // Pavo
        m_vegaRow->setEnabled(true);
        code = 0xAA;
        break;
    default: // Orca
        break;
    }
    sendCommand({0, code, 0});
}

int ZComProtocolTestDlg::effectBits() const
{
    int bits = 0;
    for (int bit = 0; bit < m_bits.size(); ++bit) {
        if (m_bits.at(bit)->isChecked())
            bits |= 1 << bit;
    }
    return bits;
}

void ZComProtocolTestDlg::sendDial(int dial, int value)
{
    int &last = zcomprotocoltest::g_dialValue[dial];
    if (last < 0) {
        last = value;
        return;
    }
    if (value == last)
        return;
    const int direction = value > last ? 1 : 0;
    last = value;
    sendCommand({18, effectBits(), dial + 1, direction, 0, 0});
}

void ZComProtocolTestDlg::runText(const QStringList &commands)
{
    for (const QString &command : commands)
        executeProtocolCommand(m_network, command);
}

void ZComProtocolTestDlg::sendCommand(const QList<int> &values)
{
    ++m_sentCount;
    const QByteArray frame = buildFrame(values);
    if (frame.isEmpty())
        return;
    m_lastFrame = frame;
    ZLocalControlDev *device = m_connection->currentIndex() == 0 ? m_serial : m_network;
    zDevLog(QStringLiteral("协议测试: %1").arg(QString::fromLatin1(frame.toHex(' '))));
    device->onDataReceived(frame, QByteArray());
}
