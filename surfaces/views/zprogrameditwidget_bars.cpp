// The area's form: the head bar (screen editor, mode switch, main-ZV keys, output and black-out),
// the stacked render area and the foot bar (stage play controls, volume, MTC display).

#include "surfaces/views/zprogrameditwidget_bars.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "zconfiger.h"
#include "model/show/zswitchdetector.h"
#include "surfaces/views/zproglistoncanvasdlg.h"
#include "surfaces/views/zpushbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const QString controlPictures = QStringLiteral(":/control/Resources/control/");

QPushButton *areaButton(QWidget *parent, const char *name, const QSize &size = QSize())
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    if (size.isValid())
        button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The translated text followed by its key in brackets.
QString tipWithKey(const QString &text, const QString &key)
{
    return text + QStringLiteral("[%1]").arg(key);
}

} // namespace

void ZProgramEditBars::setPicture(QPushButton *button, const QString &normal, const QString &checked)
{
    if (!checked.isEmpty())
        button->setCheckable(true);
    button->setIcon(ZUILIB::stripIcon(controlPictures + normal, checked.isEmpty() ? QString() : controlPictures + checked));
    QSize frame = ZUILIB::stripFrameSize(controlPictures + normal);
    if (button->minimumSize() == button->maximumSize())
        frame = frame.boundedTo(button->size());
    button->setIconSize(frame);
}

void ZProgramEditBars::build()
{
    m_w->m_form = new QWidget(m_w);
    m_w->m_form->setObjectName(QStringLiteral("uiProgramEditWidget"));
    m_w->resize(893, 559);
    m_w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_w->setFocusPolicy(Qt::StrongFocus);
    m_w->setWindowTitle(QString());
    auto *outer = new QVBoxLayout(m_w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_w->m_form);
    auto *layout = new QVBoxLayout(m_w->m_form);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    // Head bar
    m_w->m_head = new QFrame(m_w->m_form);
    m_w->m_head->setObjectName(QStringLiteral("frame_head"));
    m_w->m_head->setFixedHeight(34);
    m_w->m_head->setStyleSheet(QStringLiteral("QFrame#frame_head{\nbackground:#1d1d1d;\nborder-left:0px solid rgb(0,0,0);}"));
    auto *head = new QHBoxLayout(m_w->m_head);
    head->setContentsMargins(0, 0, 0, 0);
    m_w->m_btnMonitorEdit = areaButton(m_w->m_head, "btnMonitorEdit", QSize(24, 23));
    m_w->m_btnLyra = areaButton(m_w->m_head, "btn_Lyra", QSize(37, 24));
    m_w->m_btnZeta = areaButton(m_w->m_head, "btn_Zeta", QSize(37, 24));
    m_w->m_lyraZetaGroup = new QButtonGroup(m_w);
    m_w->m_lyraZetaGroup->setObjectName(QStringLiteral("LyraZetaGroup"));
    m_w->m_btnLyra->setCheckable(true);
    m_w->m_btnZeta->setCheckable(true);
    m_w->m_lyraZetaGroup->addButton(m_w->m_btnLyra);
    m_w->m_lyraZetaGroup->addButton(m_w->m_btnZeta);
    m_w->m_realMode = areaButton(m_w->m_head, "realModeButton", QSize(165, 34));
    m_w->m_preMode = areaButton(m_w->m_head, "preModeButton", QSize(165, 34));
    m_w->m_realMode->setText(tr("实时模式"));
    m_w->m_preMode->setText(tr("预编模式"));
    // The marker at x 25, centred: shown while something stands on the pre-edit stage
    m_w->m_preEditMarker = new QLabel(m_w->m_preMode);
    m_w->m_preEditMarker->setObjectName(QStringLiteral("preEditMarker"));
    m_w->m_preEditMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap marker(controlPictures + QStringLiteral("icon_something.png"));
    m_w->m_preEditMarker->setPixmap(marker);
    m_w->m_preEditMarker->setFixedSize(marker.size());
    m_w->m_preEditMarker->move(25, (m_w->m_preMode->height() - marker.height()) / 2);
    m_w->m_preEditMarker->hide();
    m_w->m_modeGroup = new QButtonGroup(m_w);
    m_w->m_modeGroup->setObjectName(QStringLiteral("projectModeGroup"));
    m_w->m_modeGroup->setExclusive(true);
    auto *frame4 = new QFrame(m_w->m_head);
    frame4->setObjectName(QStringLiteral("frame_4"));
    auto *row4 = new QHBoxLayout(frame4);
    row4->setSpacing(22);
    row4->setContentsMargins(0, 0, 0, 0);
    m_w->m_kv[0] = areaButton(frame4, "btnKVRed");
    m_w->m_kv[1] = areaButton(frame4, "btnKVGreen");
    m_w->m_kv[2] = areaButton(frame4, "btnKVBlue");
    m_w->m_btnKeepProgress = areaButton(frame4, "btnOutput_Keepprogress", QSize(38, 23));
    m_w->m_btnBlack = areaButton(frame4, "pBtnBlack", QSize(38, 23));
    for (QWidget *w : {static_cast<QWidget *>(m_w->m_kv[0]), static_cast<QWidget *>(m_w->m_kv[1]),
                       static_cast<QWidget *>(m_w->m_kv[2]), static_cast<QWidget *>(m_w->m_btnKeepProgress),
                       static_cast<QWidget *>(m_w->m_btnBlack)})
        row4->addWidget(w);
    for (QWidget *w : {static_cast<QWidget *>(m_w->m_btnMonitorEdit), static_cast<QWidget *>(m_w->m_btnLyra),
                       static_cast<QWidget *>(m_w->m_btnZeta), static_cast<QWidget *>(m_w->m_realMode),
                       static_cast<QWidget *>(m_w->m_preMode), static_cast<QWidget *>(frame4)})
        head->addWidget(w);
    head->addStretch();
    layout->addWidget(m_w->m_head);

    // Render area
    auto *frame2 = new QFrame(m_w->m_form);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setStyleSheet(QStringLiteral("QFrame#frame_2{background:#2C2D2E;}"));
    auto *middle = new QVBoxLayout(frame2);
    middle->setContentsMargins(0, 0, 0, 0);
    m_w->m_stack = new QStackedWidget(frame2);
    m_w->m_stack->setObjectName(QStringLiteral("renderStack"));
    m_w->m_blackPage = new QWidget(m_w->m_stack);
    m_w->m_blackPage->setObjectName(QStringLiteral("blackPage"));
    auto *blackLayout = new QVBoxLayout(m_w->m_blackPage);
    auto *blackLabel = new QLabel(m_w->m_blackPage);
    blackLabel->setObjectName(QStringLiteral("blackLabel"));
    blackLabel->setStyleSheet(QStringLiteral("color: rgb(96,100,112);background-color: black; border: none; font: 100px;"));
    blackLayout->addWidget(blackLabel);
    m_w->m_stack->addWidget(m_w->m_blackPage);
    middle->addWidget(m_w->m_stack);
    layout->addWidget(frame2, 1);

    // Foot bar
    m_w->m_foot = new QFrame(m_w->m_form);
    m_w->m_foot->setObjectName(QStringLiteral("frame"));
    m_w->m_foot->setFixedHeight(40);
    m_w->m_foot->setStyleSheet(QStringLiteral("QFrame#frame{background:#1d1d1d;border-top:1px solid black;}"));
    auto *foot = new QHBoxLayout(m_w->m_foot);
    foot->setContentsMargins(0, 0, 0, 0);
    m_w->m_btnMonitorList = areaButton(m_w->m_foot, "btnMonitorList", QSize(30, 30));
    m_w->m_btnProgListVisible = new ZPushButton(m_w->m_foot);
    m_w->m_btnProgListVisible->setObjectName(QStringLiteral("btnProgListVisible"));
    m_w->m_btnProgListVisible->setFixedSize(20, 20);
    m_w->m_btnProgListVisible->setFocusPolicy(Qt::NoFocus);
    m_w->m_btnProgListVisible->setCheckable(true);
    m_w->m_lblProgName = new QLabel(tr("节目名称"), m_w->m_foot);
    m_w->m_lblProgName->setObjectName(QStringLiteral("lblProgName"));
    m_w->m_lblProgName->setMaximumWidth(130);
    m_w->m_btnPause = areaButton(m_w->m_foot, "m_pBtnPause", QSize(28, 28));
    m_w->m_btnPlay = areaButton(m_w->m_foot, "m_pBtnPlay", QSize(36, 36));
    m_w->m_btnStop = areaButton(m_w->m_foot, "m_pBtnPlayStop", QSize(28, 28));
    m_w->m_playGroup = new QButtonGroup(m_w);
    m_w->m_playGroup->setObjectName(QStringLiteral("playCtrlbuttonGroup"));
    m_w->m_playGroup->addButton(m_w->m_btnPlay, 6);
    m_w->m_playGroup->addButton(m_w->m_btnPause, 7);
    m_w->m_playGroup->addButton(m_w->m_btnStop, 8);
    m_w->m_btnVolume = areaButton(m_w->m_foot, "btnVolumCtrl", QSize(18, 18));
    m_w->m_volume = new QSlider(Qt::Horizontal, m_w->m_foot);
    m_w->m_volume->setObjectName(QStringLiteral("volumSlider"));
    m_w->m_volume->setFixedWidth(100);
    m_w->m_volume->setRange(0, 100);
    m_w->m_btnUpload = areaButton(m_w->m_foot, "btnUploadFile", QSize(75, 23));
    m_w->m_btnUpload->setText(tr("上传"));
    m_w->m_btnPushStream = areaButton(m_w->m_foot, "btnPushStream");
    m_w->m_btnPushStream->setText(tr("开始推流"));
    m_w->m_btnPreplanMode = areaButton(m_w->m_foot, "btnOutput_PreplanMode", QSize(48, 32));
    m_w->m_tcHead = new QLabel(tr("MTC发送:"), m_w->m_foot);
    m_w->m_tcHead->setObjectName(QStringLiteral("lbTcHead"));
    m_w->m_tcHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_w->m_tcString = new QLabel(m_w->m_foot);
    m_w->m_tcString->setObjectName(QStringLiteral("lbTcString"));
    m_w->m_tcString->setMinimumWidth(82);
    for (QLabel *label : {m_w->m_tcHead, m_w->m_tcString}) {
        label->setFont(QFont(QStringLiteral("微软雅黑")));
        label->setStyleSheet(QStringLiteral("color:#eeeeee;font-size:14px;"));
    }
    foot->addWidget(m_w->m_btnMonitorList);
    foot->addWidget(m_w->m_btnProgListVisible);
    foot->addWidget(m_w->m_lblProgName);
    foot->addStretch();
    auto *play = new QHBoxLayout;
    play->setSpacing(16);
    play->addWidget(m_w->m_btnPause);
    play->addWidget(m_w->m_btnPlay);
    play->addWidget(m_w->m_btnStop);
    foot->addLayout(play);
    foot->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(m_w->m_btnVolume), static_cast<QWidget *>(m_w->m_volume),
                       static_cast<QWidget *>(m_w->m_btnUpload), static_cast<QWidget *>(m_w->m_btnPushStream),
                       static_cast<QWidget *>(m_w->m_btnPreplanMode), static_cast<QWidget *>(m_w->m_tcHead),
                       static_cast<QWidget *>(m_w->m_tcString)})
        foot->addWidget(w);
    layout->addWidget(m_w->m_foot);
}

void ZProgramEditBars::setup()
{
    m_w->m_btnPushStream->hide();
    QObject::connect(m_w->m_btnPushStream, &QPushButton::clicked, m_w, &ZProgramEditWidget::onPushButtunClicked);
    m_w->m_btnUpload->setIcon(QIcon(QStringLiteral(":/dialog/Resources/dialog/btn_seldisplay_dis_nor_hot_pre.png")));
    m_w->m_btnUpload->hide();

    setPicture(m_w->m_btnPlay, QStringLiteral("btn_bofang_dis_nor_hot_press.png"), QStringLiteral("btn_selbofang_dis_nor_hot_press.png"));
    m_w->m_btnPlay->setToolTip(tipWithKey(tr("播放"), QStringLiteral("Space")));
    setPicture(m_w->m_btnPause, QStringLiteral("btn_xiankakou_zanting_dis_nor_hot_press.png"),
               QStringLiteral("btn_selxiankakou_zanting_dis_nor_hot_press.png"));
    m_w->m_btnPause->setToolTip(tipWithKey(tr("暂停"), QStringLiteral("Space")));
    setPicture(m_w->m_btnStop, QStringLiteral("btn_stop_dis_nor_hot_press.png"), QStringLiteral("btn_selstop_dis_nor_hot_press.png"));
    m_w->m_btnStop->setToolTip(tr("停止"));
    QObject::connect(m_w->m_playGroup, qOverload<int>(&QButtonGroup::buttonClicked), m_w, &ZProgramEditWidget::buttonClicked);

    setPicture(m_w->m_btnVolume, QStringLiteral("btn_yinliang_dis_nor_hot_press.png"), QStringLiteral("btn_yinliangjing_dis_nor_hot_press.png"));
    m_w->m_btnVolume->setToolTip(tipWithKey(tr("静音"), QStringLiteral("Alt+V")));
    QObject::connect(m_w->m_btnVolume, &QPushButton::toggled, m_w, &ZProgramEditWidget::onDisableGlobalVoluneStateChanged);
    QObject::connect(m_w->m_volume, &QSlider::valueChanged, m_w, &ZProgramEditWidget::onVolumeChanged);

    setPicture(m_w->m_btnBlack, QStringLiteral("btn_heipingen_zanting_dis_nor_hot_press.png"),
               QStringLiteral("btn_selheipingen_zanting_dis_nor_hot_press.png"));
    m_w->m_btnBlack->setToolTip(tipWithKey(tr("黑屏"), QStringLiteral("Ctrl+B")));
    QObject::connect(m_w->m_btnBlack, &QPushButton::clicked, m_w, [this] { m_w->buttonClicked(14); });

    setPicture(m_w->m_realMode, QStringLiteral("btn_bgpingmu1_dis_nor_hot_pre.png"), QStringLiteral("btn_bgpingmu2_dis_nor_hot_pre.png"));
    setPicture(m_w->m_preMode, QStringLiteral("btn_bgpingmu3_dis_nor_hot_pre.png"), QStringLiteral("btn_bgpingmu4_dis_nor_hot_pre.png"));
    m_w->m_modeGroup->addButton(m_w->m_realMode);
    m_w->m_modeGroup->addButton(m_w->m_preMode);
    m_w->m_realMode->setChecked(true);
    QObject::connect(m_w->m_modeGroup, qOverload<QAbstractButton *, bool>(&QButtonGroup::buttonToggled), m_w,
            &ZProgramEditWidget::onProjectEditModeChanged);

    setPicture(m_w->m_btnMonitorEdit, QStringLiteral("btn_xianka_dis_nor_hot_press.png"));
    m_w->m_btnMonitorEdit->setToolTip(tr("屏幕管理"));
    QObject::connect(m_w->m_btnMonitorEdit, &QPushButton::clicked, m_w, &ZProgramEditWidget::onEditMonitor);
    setPicture(m_w->m_btnMonitorList, QStringLiteral("btn_xianka_dis_nor_hot_press.png"));
    m_w->m_btnMonitorList->setToolTip(tr("屏幕列表"));
    m_w->m_btnMonitorList->hide();
    QObject::connect(m_w->m_btnMonitorList, &QPushButton::clicked, m_w, &ZProgramEditWidget::onDisplayScreenList);
    m_w->m_btnLyra->hide();
    m_w->m_btnZeta->hide();

    setPicture(m_w->m_btnKeepProgress, QStringLiteral("btn_dangshu_zanting_dis_nor_hot_press.png"));
    m_w->m_btnKeepProgress->setToolTip(tipWithKey(tr("保持进度输出"), QStringLiteral("Ctrl+Enter")));
    QObject::connect(m_w->m_btnKeepProgress, &QPushButton::clicked, m_w, &ZProgramEditWidget::onBtnOutputClicked);
    setPicture(m_w->m_btnPreplanMode, QStringLiteral("btn_kongshu_zanting_dis_nor_hot_press.png"));
    m_w->m_btnPreplanMode->setToolTip(tr("按预案切换方式输出"));
    m_w->m_btnPreplanMode->hide();
    QObject::connect(m_w->m_btnPreplanMode, &QPushButton::clicked, m_w, &ZProgramEditWidget::onBtnOutputClicked);
    // The list of the stage's programs, over the render area's foot
    m_w->m_btnProgListVisible->setToolTip(tr("节目列表"));
    m_w->m_btnProgListVisible->setPainter([](QPainter &painter, int state) {
        const QImage strip = ZUILIB::sharedImage(QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_liebiao_dis_nor_hot_press.png"));
        ZUILIB::drawStateImage(painter, state, QRectF(0, 0, 20, 20), strip, {});
    });
    auto *progList = new ZProgListOnCanvasDlg(m_w->m_form);
    progList->setClosesOnFocusOut(false);
    progList->hide();
    m_w->m_btnProgListVisible->setProgListDlg(progList);
    m_w->m_btnProgListVisible->setAnchorWidget(m_w->m_stack->parentWidget());
    m_w->m_btnProgListVisible->setNameLabel(m_w->m_lblProgName);

    if (ZSwitchDetector *detector = ZSwitchDetector::instance()) {
        QObject::connect(detector, &ZSwitchDetector::switchTypeChanged, m_w, [this](int type) {
            const bool blocked = m_w->m_btnBlack->blockSignals(true);
            m_w->m_btnBlack->setEnabled(type == 0);
            m_w->m_btnBlack->blockSignals(blocked);
        });
    }
    m_w->switchWorkMode(ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")));
}
