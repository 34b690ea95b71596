#include "surfaces/mainwindow/chrome/zcaptionwidget.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>

#include "platform/zconfig/zconfiger.h"
#include "base/common/zcustomeconfiger.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/mainwindow/chrome/zipadconnectwidget.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/project/document/zprojectmanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "surfaces/shell/menus/zmenurules.h"

namespace zcaption {

const char *const kMaxPicture = ":/header/Resources/header/btn_top_quanping_nor_hot_press.png";
const char *const kNormalPicture = ":/header/Resources/header/btn_top_chuangkouhua_nor_hot_press.png";

QPushButton *menuButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(24);
    return button;
}

ZUILIB::ZToolButton *windowButton(QWidget *parent, const char *name, const char *picture)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(40, 40);
    ZUILIB::setButtonImageFile(button, QString::fromLatin1(picture));
    return button;
}


} // namespace zcaption

ZCaptionWidget::ZCaptionWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZCaptionWidget"));
    buildTree();

    m_lockButton = new ZUILIB::ZToolButton(this);
    m_lockButton->setObjectName(QStringLiteral("lockButton"));
    m_lockButton->setCheckable(true);
    m_lockButton->setFixedSize(32, 32);
    const QImage lockStrip = ZUILIB::sharedImage(QStringLiteral(":/control/Resources/control/btn_suoding_dis_nor_hot_press.png"));
    ZUILIB::setIndicatorImages(m_lockButton, lockStrip, lockStrip);
    m_lockButton->setFocusPolicy(Qt::NoFocus);
    m_lockButton->setToolTip(tr("全局锁定") + QStringLiteral("[%1]").arg(QStringLiteral("Ctrl+L")));
    setFocusPolicy(Qt::StrongFocus);

    Ui &ui = *m_ui;
    ui.btnTimeLineMenu->hide();
    slotWindowStateChanged(Qt::WindowMaximized);
    ui.btnHelp->setVisible(!ZCustomeConfiger::instance()->isCustomized());
    ui.btnEditMenu->hide();
    ui.btnProgramMenu->hide();
    ui.padControlWidget->hide();
    const QPixmap logo = ZCustomeConfiger::instance()->logoPixmap();
    ui.label_Icon->setPixmap(logo);
    ui.label_Icon->resize(logo.size());
    ui.btnShowPerformence->setVisible(ZMenuRules::settingBool("DevelopTool"));
    ui.btnSettingMenu->show();
    ui.labelUnattended->hide();

    connect(ui.btnClose, &QPushButton::clicked, this, &ZCaptionWidget::windowCloseSignal);
    connect(ui.btnMaxSize, &QPushButton::clicked, this, &ZCaptionWidget::windowMaxSizeSignal);
    connect(ui.btnMiniSize, &QPushButton::clicked, this, &ZCaptionWidget::windowMiniSizeSignal);
    connect(ui.btnHelp, &QPushButton::clicked, this, &ZCaptionWidget::slotOnHelp);
    connect(ui.btnFileMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnFileMenu);
    connect(ui.btnEditMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnEditMenu);
    connect(ui.btnCanvarsMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnCanvarsMenu);
    connect(ui.btnMultiOnlineMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnMultiOnlineMenu);
    connect(ui.btnMediasMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnMediaMenu);
    connect(ui.btnProgramMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnProgramMenu);
    connect(ui.btnWindowMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnWindowMenu);
    connect(ui.btnTimeLineMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnTimeLineMenu);
    connect(ui.btnSettingMenu, &QPushButton::clicked, this, &ZCaptionWidget::slotOnSettingMenu);
    connect(ui.btnShowPerformence, &QPushButton::clicked, this, &ZCaptionWidget::performanceDockRequested);

    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::BatchBegins, ZMsg::BatchEnds, ZMsg::ClientLoggedIn, ZMsg::DropClient,
                   ZMsg::ClientLost, ZMsg::ProjectOpened, ZMsg::ProjectCreating, ZMsg::SettingsChanged,
                   ZMsg::ProjectCloseDone})
        messages->subscribe(this, id);
    showProjectName();
}

ZCaptionWidget::~ZCaptionWidget()
{
    delete m_ui;
}

void ZCaptionWidget::buildTree()
{
    Ui &ui = *m_ui;
    resize(1319, 44);
    setMouseTracking(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ui.frame = new QFrame(this);
    ui.frame->setObjectName(QStringLiteral("frame"));
    ui.frame->setFrameShape(QFrame::StyledPanel);
    ui.frame->setFrameShadow(QFrame::Raised);
    ui.frame->setMouseTracking(true);
    ui.frame->setStyleSheet(QStringLiteral(
        ".QFrame{background-color: #2b2a2a;}"
        "QPushButton{font-size:16px; border:none; border-radius:0px; background:#2b2a2a; color:#ffffff;}"
        "QPushButton:hover, QPushButton:pressed{background:#323232;}"
        "QPushButton:disabled{color:grey;}"));
    outer->addWidget(ui.frame);

    auto *row = new QHBoxLayout(ui.frame);
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QHBoxLayout;
    left->setSpacing(0);
    left->setContentsMargins(5, 0, 10, 0);
    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(6);
    ui.label_Icon = new QLabel(ui.frame);
    ui.label_Icon->setObjectName(QStringLiteral("label_Icon"));
    ui.label_Icon->setStyleSheet(QStringLiteral("background:transparent;"));
    ui.label_test = new QLabel(ui.frame);
    ui.label_test->setObjectName(QStringLiteral("label_test"));
    ui.label_test->setFixedSize(49, 29);
    ui.label_test->setStyleSheet(QStringLiteral("background:transparent;"));
    ui.label_test->setPixmap(QPixmap(QStringLiteral(":/header/Resources/header/icon_test.png")));
    logoRow->addWidget(ui.label_Icon);
    logoRow->addWidget(ui.label_test);
    left->addLayout(logoRow);
    ui.frame_2 = new QFrame(ui.frame);
    ui.frame_2->setObjectName(QStringLiteral("frame_2"));
    ui.frame_2->setFrameShape(QFrame::StyledPanel);
    ui.frame_2->setFrameShadow(QFrame::Raised);
    left->addWidget(ui.frame_2);
    left->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    ui.btnFileMenu = zcaption::menuButton(ui.frame, "btnFileMenu", tr("文件"));
    ui.btnEditMenu = zcaption::menuButton(ui.frame, "btnEditMenu", tr("编辑"));
    ui.btnCanvarsMenu = zcaption::menuButton(ui.frame, "btnCanvarsMenu", tr("画布"));
    ui.btnMultiOnlineMenu = zcaption::menuButton(ui.frame, "btnMultiOnlineMenu", tr("多联机"));
    ui.btnMediasMenu = zcaption::menuButton(ui.frame, "btnMediasMenu", tr("资源"));
    ui.btnProgramMenu = zcaption::menuButton(ui.frame, "btnProgramMenu", tr("节目"));
    ui.btnWindowMenu = zcaption::menuButton(ui.frame, "btnWindowMenu", tr("窗口"));
    ui.btnTimeLineMenu = zcaption::menuButton(ui.frame, "btnTimeLineMenu", tr("时间轴"));
    ui.btnSettingMenu = zcaption::menuButton(ui.frame, "btnSettingMenu", tr("设置"));
    ui.btnShowPerformence = zcaption::menuButton(ui.frame, "btnShowPerformence", tr("研发工具"));
    ui.btnShowPerformence->setMinimumHeight(26);
    ui.btnShowPerformence->setMaximumWidth(95);
    for (QPushButton *button : {ui.btnFileMenu, ui.btnEditMenu, ui.btnCanvarsMenu, ui.btnMultiOnlineMenu,
                                ui.btnMediasMenu, ui.btnProgramMenu, ui.btnWindowMenu, ui.btnTimeLineMenu,
                                ui.btnSettingMenu, ui.btnShowPerformence})
        left->addWidget(button);
    row->addLayout(left);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The open project's name, right of the free middle where the lock toggle stands
    ui.labelProjectName = new QLabel(ui.frame);
    ui.labelProjectName->setObjectName(QStringLiteral("labelProjectName"));
    ui.labelProjectName->setStyleSheet(QStringLiteral("color:#d8dde3; background:transparent; font-size:14px;"));
    ui.labelProjectName->setMaximumWidth(320);
    row->addWidget(ui.labelProjectName);

    ui.frame_3 = new QFrame(ui.frame);
    ui.frame_3->setObjectName(QStringLiteral("frame_3"));
    auto *right = new QHBoxLayout(ui.frame_3);
    right->setSpacing(6);
    right->setContentsMargins(0, 0, 0, 0);
    ui.padControlWidget = new ZIPadConnectWidget(ui.frame_3);
    ui.padControlWidget->setObjectName(QStringLiteral("padControlWidget"));
    ui.padControlWidget->setMinimumSize(100, 40);
    ui.labelUnattended = new QLabel(tr("无人值守"), ui.frame_3);
    ui.labelUnattended->setObjectName(QStringLiteral("labelUnattended"));
    ui.labelUnattended->setFixedSize(70, 40);
    ui.labelUnattended->setStyleSheet(QStringLiteral("color:#e8c740; background:transparent;"));
    QFont markFont(QStringLiteral("Arial"), 11);
    markFont.setWeight(75);
    ui.labelUnattended->setFont(markFont);
    ui.btnHelp = zcaption::windowButton(ui.frame_3, "btnHelp", ":/header/Resources/header/btn_top_bangzhu_nor_hot_press.png");
    ui.btnMiniSize =
        zcaption::windowButton(ui.frame_3, "btnMiniSize", ":/header/Resources/header/btn_top_zuixiaohua_nor_hot_press.png");
    ui.btnMaxSize = zcaption::windowButton(ui.frame_3, "btnMaxSize", zcaption::kMaxPicture);
    ui.btnClose = zcaption::windowButton(ui.frame_3, "btnClose", ":/header/Resources/header/btn_top_guanbi_nor_hot_press.png");
    for (QWidget *widget : {ui.padControlWidget, static_cast<QWidget *>(ui.labelUnattended),
                            static_cast<QWidget *>(ui.btnHelp), static_cast<QWidget *>(ui.btnMiniSize),
                            static_cast<QWidget *>(ui.btnMaxSize), static_cast<QWidget *>(ui.btnClose)})
        right->addWidget(widget);
    row->addWidget(ui.frame_3);
}

void ZCaptionWidget::setPageType(int page)
{
    Ui &ui = *m_ui;
    const QList<QPushButton *> others{ui.btnEditMenu,   ui.btnCanvarsMenu,   ui.btnMediasMenu,
                                      ui.btnProgramMenu, ui.btnWindowMenu, ui.btnTimeLineMenu};
    if (page == 0) {
        ui.btnFileMenu->setEnabled(true);
        ui.btnMultiOnlineMenu->setEnabled(true);
        for (QPushButton *button : others)
            button->setEnabled(false);
    } else if (page == 1 || page == 2) {
        ui.btnFileMenu->setEnabled(true);
        ui.btnMultiOnlineMenu->setEnabled(true);
        for (QPushButton *button : others)
            button->setEnabled(true);
    }
}

QPoint ZCaptionWidget::popupPoint(QWidget *button) const
{
    QPoint corner = button->mapToGlobal(QPoint(0, 0));
    return corner + QPoint(0, button->height());
}

void ZCaptionWidget::popUp(int kind, QWidget *button)
{
    ZDynamicMenu *menu = ZMenuManager::instance()->createMenu(kind);
    if (!menu)
        return;
    const QPoint at = popupPoint(button);
    if (kind == 6)
        menu->exec(at);
    else
        menu->showAt(at);
    delete menu;
}

void ZCaptionWidget::slotOnFileMenu() { popUp(0, m_ui->btnFileMenu); }
void ZCaptionWidget::slotOnEditMenu() { popUp(1, m_ui->btnEditMenu); }
void ZCaptionWidget::slotOnCanvarsMenu() { popUp(2, m_ui->btnCanvarsMenu); }
void ZCaptionWidget::slotOnMultiOnlineMenu() { popUp(3, m_ui->btnMultiOnlineMenu); }
void ZCaptionWidget::slotOnMediaMenu() { popUp(4, m_ui->btnMediasMenu); }
void ZCaptionWidget::slotOnProgramMenu() { popUp(7, m_ui->btnProgramMenu); }
void ZCaptionWidget::slotOnWindowMenu() { popUp(5, m_ui->btnWindowMenu); }
void ZCaptionWidget::slotOnTimeLineMenu() { popUp(6, m_ui->btnTimeLineMenu); }
void ZCaptionWidget::slotOnSettingMenu() { popUp(8, m_ui->btnSettingMenu); }
void ZCaptionWidget::slotOnHelp() { popUp(9, m_ui->btnHelp); }

void ZCaptionWidget::slotWindowStateChanged(int state)
{
    const bool large = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    m_maxPicture = QString::fromLatin1(large ? zcaption::kMaxPicture : zcaption::kNormalPicture);
    ZUILIB::setButtonImageFile(m_ui->btnMaxSize, m_maxPicture);
}

void ZCaptionWidget::customEvent(QEvent *event)
{
    Ui &ui = *m_ui;
    switch (int(event->type())) {
    case ZMsg::ClientLoggedIn:
        ui.padControlWidget->show();
        break;
    case ZMsg::DropClient:
    case ZMsg::ClientLost:
        ui.padControlWidget->hide();
        break;
    case ZMsg::SettingsChanged:
        if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event);
            keys && keys->contains(QStringLiteral("Unattended")))
            ui.labelUnattended->setVisible(ZMenuRules::settingBool("Unattended"));
        break;
    case ZMsg::ProjectCreating:
        m_lockButton->show();
        break;
    case ZMsg::ProjectOpened:
        m_lockButton->show();
        showProjectName();
        break;
    case ZMsg::ProjectCloseDone:
        showProjectName();
        break;
    case ZMsg::BatchBegins:
    case ZMsg::BatchEnds:
        ui.btnFileMenu->setEnabled(event->type() == ZMsg::BatchEnds);
        ui.btnClose->setEnabled(event->type() == ZMsg::BatchEnds);
        break;
    default:
        return;
    }
    event->accept();
}

void ZCaptionWidget::showProjectName()
{
    ZProjectManager *projects = ZProjectManager::instance();
    const QString path = projects->isProjectOpen() ? projects->projectPath() : QString();
    const QString name = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
    QLabel *label = m_ui->labelProjectName;
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideMiddle, label->maximumWidth()));
    label->setToolTip(path);
}

void ZCaptionWidget::focusInEvent(QFocusEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::focusInEvent(event);
}

void ZCaptionWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 46, 58));
    painter.end();
    QWidget::paintEvent(event);
}

void ZCaptionWidget::resizeEvent(QResizeEvent *event)
{
    m_lockButton->move((width() - m_lockButton->width()) / 2, (height() - m_lockButton->height()) / 2);
    Ui &ui = *m_ui;
    for (QPushButton *button : {ui.btnFileMenu, ui.btnEditMenu, ui.btnCanvarsMenu, ui.btnMultiOnlineMenu,
                                ui.btnMediasMenu, ui.btnWindowMenu, ui.btnTimeLineMenu, ui.btnProgramMenu,
                                ui.btnSettingMenu, ui.btnShowPerformence})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 30);
    QWidget::resizeEvent(event);
}
