#include "streamcast.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopWidget>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

#include "sendthread.h"
#include "engine/render/x11screengrabber.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

QVariant ZRegistry::value(const QString &key, const QVariant &defaultValue)
{
    // The per-user settings of "Zorvane Vox"
    QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvane Vox"), QStringLiteral("Zorvane Vox"));
    return user.value(key, defaultValue);
}

Streamcast::Streamcast(QWidget *parent) : QWidget(parent)
{
    loadTranslation();
    buildForm();
    sendThread = new SendThread(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowIcon(QIcon(QStringLiteral(":/Streamcast/Resources/NDILog.png")));
    connect(sendButton, &QPushButton::clicked, this, &Streamcast::OnSendBtn);
    connect(closeButton, &QPushButton::clicked, this, &Streamcast::OnCloseBtn);
    connect(sendThread, &SendThread::sendCurFPS, this, &Streamcast::ShowCurFPS, Qt::QueuedConnection);
    connect(screenCmb, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Streamcast::OnScreenChange);
    refreshScreens();
    ZUILIB::setButtonImageFile(closeButton, QStringLiteral(":/Streamcast/Resources/btnClose.png"));
    setSendLook(false);
    audioLabel->hide();
    audioCmb->hide();

    trayIcon = new QSystemTrayIcon(windowIcon(), this);
    createTrayMenu();
    trayIcon->setContextMenu(trayMenu);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &Streamcast::OnSystemActive);
    trayIcon->setToolTip(QStringLiteral("NDI Sender"));
    trayIcon->setVisible(true);
}

Streamcast::~Streamcast()
{
    // The send thread stops sending as it goes
    delete sendThread;
    sendThread = nullptr;
}

QString Streamcast::translationFile(const QString &language)
{
    if (language == QLatin1String("zh_cn"))
        return QStringLiteral("//translations//qt_zh_CN.qm");
    if (language == QLatin1String("en"))
        return QStringLiteral("//Language//en//streamcast.qm");
    if (language == QLatin1String("ru"))
        return QStringLiteral("//Language//ru//streamcast.qm");
    return QString();
}

void Streamcast::loadTranslation()
{
    const QString language = ZRegistry::value(QStringLiteral("Language"), QStringLiteral("zh_cn")).toString();
    translator = new QTranslator(this);
    const QString file = translationFile(language);
    if (!file.isEmpty())
        translator->load(QCoreApplication::applicationDirPath() + file);
    QCoreApplication::installTranslator(translator);
}

void Streamcast::buildForm()
{
    setObjectName(QStringLiteral("Streamcast"));
    setWindowTitle(QStringLiteral("Streamcast"));
    resize(474, 329);
    setFixedSize(474, 329);
    setStyleSheet(QStringLiteral(
        "QFrame#frame { background-color: #2b2a2a; border: 1px solid rgb(47, 56, 78); }"
        "QLabel { color: #ffffff; font-family: \"微软雅黑\"; font-size: 11pt; }"
        "QComboBox { color: #ffffff; background-color: #2b2a2a; border: 1px solid rgb(62, 68, 83); border-radius: 2px; }"
        "QComboBox::drop-down { width: 18px; border: none; }"
        "QComboBox::down-arrow { image: url(:/Streamcast/Resources/btnCmb1.png); width: 18px; height: 18px; }"
        "QComboBox::down-arrow:hover { image: url(:/Streamcast/Resources/btnCmb2.png); }"
        "QLabel#label_6, QLabel#label_7 { background-color: rgb(47, 56, 78); }"));
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(10, 5, 450, 310);
    auto label = [this](const char *name, const QRect &geometry, const QString &text) {
        auto *l = new QLabel(text, frame);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geometry);
        return l;
    };
    QLabel *logo = label("label_4", QRect(1, 10, 31, 21), QString());
    logo->setStyleSheet(QStringLiteral("image: url(:/Streamcast/Resources/NDILog.png);"));
    label("label_5", QRect(40, 10, 291, 21), tr("Zorvane NDI 发送端"));
    closeButton = new ZUILIB::ZToolButton(frame);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(405, 2, 38, 38);
    label("label", QRect(10, 100, 111, 31), tr("选择屏幕："))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    screenCmb = new QComboBox(frame);
    screenCmb->setObjectName(QStringLiteral("screenCmb"));
    screenCmb->setGeometry(130, 104, 281, 26);
    screenCmb->setMinimumSize(78, 26);
    screenCmb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    screenCmb->addItem(tr("屏幕1"));
    audioLabel = label("label_2", QRect(81, 140, 61, 20), tr("声音 ：   "));
    audioCmb = new QComboBox(frame);
    audioCmb->setObjectName(QStringLiteral("audioCmb"));
    audioCmb->setGeometry(130, 140, 281, 22);
    audioCmb->addItem(tr("无"));
    label("label_3", QRect(62, 190, 161, 21), tr("当前帧率："))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fpsLable = label("fpsLable", QRect(232, 190, 21, 21), QStringLiteral("0"));
    label("fpsLable_2", QRect(250, 190, 161, 21), tr("帧/秒"));
    sendButton = new ZUILIB::ZToolButton(frame);
    sendButton->setObjectName(QStringLiteral("sendButton"));
    sendButton->setGeometry(332, 275, 88, 26);
    label("label_7", QRect(0, 45, 450, 1), QString());
    label("label_6", QRect(0, 265, 450, 1), QString());
}

void Streamcast::createTrayMenu()
{
    trayMenu = new QMenu(this);
    trayMenu->addAction(tr("显示主窗口"), this, [this] {
        show();
        activateWindow();
    });
    trayMenu->addAction(tr("开始发送"), this, &Streamcast::OnSendBtn);
    trayMenu->addAction(tr("停止发送"), this, &Streamcast::OnSendBtn);
    trayMenu->addAction(tr("退出"), this, &Streamcast::OnActionExit);
}

void Streamcast::refreshScreens()
{
    QDesktopWidget *desktop = QApplication::desktop();
    QList<QRect> screens;
    for (int n = 0; n < desktop->screenCount(); ++n)
        screens.append(desktop->screenGeometry(n));
    QRect primary = desktop->screenGeometry(-1);
    // Monitors that the X server defines through RandR alone (one screen split by
    // "xrandr --setmonitor") are no screens to Qt: the server's list counts then
    const std::vector<RectI> monitors = X11ScreenGrabber::monitors();
    if (int(monitors.size()) > screens.size()) {
        screens.clear();
        for (const RectI &m : monitors)
            screens.append(QRect(m.left, m.top, m.right - m.left, m.bottom - m.top));
        primary = screens.first();
    }
    regions.clear();
    regions.append(primary);
    for (int n = 0; n < 4 && n < screens.size(); ++n) {
        const QRect geometry = screens.at(n);
        if (geometry.width() > 0 && !regions.contains(geometry))
            regions.append(geometry);
    }
    screenCmb->clear();
    for (int n = 1; n <= screens.size(); ++n)
        screenCmb->addItem(QIcon(), tr("屏幕 ") + QString::number(n));
}

void Streamcast::setSendLook(bool sendingNow)
{
    const QImage strip(sendingNow ? QStringLiteral(":/Streamcast/Resources/iconStopBtn.png")
                                  : QStringLiteral(":/Streamcast/Resources/iconSendBtn.png"));
    ZUILIB::setButtonImageWithLayout(sendButton, strip, {}, {});
    sendButton->setText(sendingNow ? tr("停止发送") : tr("开始发送"));
}

void Streamcast::OnSendBtn()
{
    sending = !sending;
    if (sending) {
        // Without a sender or a screen to grab nothing starts: the button stays a start button
        const bool opened = sendThread->openSender();
        if (!opened || !sendThread->startSend(current.width(), current.height(), current.left(), current.top())) {
            sendThread->stopSend();
            sending = false;
            setSendLook(false);
            ZTipDlg::warning(this, tr("NDI"), opened ? tr("屏幕采集打开失败") : tr("NDI发送端创建失败"), ZFrameDialog::Ok);
            return;
        }
        setSendLook(true);
        return;
    }
    sendThread->stopSend();
    setSendLook(false);
    QTimer::singleShot(500, this, [this] { fpsLable->setText(QStringLiteral("0")); });
}

void Streamcast::ShowCurFPS(float fps)
{
    fpsLable->setText(QString::number(int(fps)));
}

void Streamcast::OnCloseBtn()
{
    // Without a tray nothing would bring the window back: closing ends the program then
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        close();
        return;
    }
    hide();
}

void Streamcast::OnActionExit()
{
    close();
}

void Streamcast::OnSystemActive(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Context)
        trayMenu->popup(QCursor::pos());
    else if (reason == QSystemTrayIcon::DoubleClick)
        show();
}

void Streamcast::OnScreenChange(int index)
{
    if (index >= 0 && index < regions.size())
        current = regions.at(index);
}

void Streamcast::mousePressEvent(QMouseEvent *event)
{
    dragOffset = event->pos();
    dragging = true;
    event->accept();
}

void Streamcast::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging && event->buttons() == Qt::LeftButton)
        move(event->globalPos() - dragOffset);
    event->accept();
}

void Streamcast::mouseReleaseEvent(QMouseEvent *event)
{
    dragging = false;
    event->accept();
}
