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

#include "platform/zconfig/zconfiger.h"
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
    m_form = new QWidget(m_w);
    m_form->setObjectName(QStringLiteral("uiProgramEditWidget"));
    m_w->resize(893, 559);
    m_w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_w->setFocusPolicy(Qt::StrongFocus);
    m_w->setWindowTitle(QString());
    auto *outer = new QVBoxLayout(m_w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_form);
    auto *layout = new QVBoxLayout(m_form);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    // Head bar
    m_head = new QFrame(m_form);
    m_head->setObjectName(QStringLiteral("frame_head"));
    m_head->setFixedHeight(34);
    m_head->setStyleSheet(QStringLiteral("QFrame#frame_head{\nbackground:#1d1d1d;\nborder-left:0px solid rgb(0,0,0);}"));
    auto *head = new QHBoxLayout(m_head);
    head->setContentsMargins(0, 0, 0, 0);
    m_btnMonitorEdit = areaButton(m_head, "btnMonitorEdit", QSize(24, 23));
    m_btnLyra = areaButton(m_head, "btn_Lyra", QSize(37, 24));
    m_btnZeta = areaButton(m_head, "btn_Zeta", QSize(37, 24));
    m_lyraZetaGroup = new QButtonGroup(m_w);
    m_lyraZetaGroup->setObjectName(QStringLiteral("LyraZetaGroup"));
    m_btnLyra->setCheckable(true);
    m_btnZeta->setCheckable(true);
    m_lyraZetaGroup->addButton(m_btnLyra);
    m_lyraZetaGroup->addButton(m_btnZeta);
    m_realMode = areaButton(m_head, "realModeButton", QSize(165, 34));
    m_preMode = areaButton(m_head, "preModeButton", QSize(165, 34));
    m_realMode->setText(tr("实时模式"));
    m_preMode->setText(tr("预编模式"));
    // The marker at x 25, centred: shown while something stands on the pre-edit stage
    m_preEditMarker = new QLabel(m_preMode);
    m_preEditMarker->setObjectName(QStringLiteral("preEditMarker"));
    m_preEditMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap marker(controlPictures + QStringLiteral("icon_something.png"));
    m_preEditMarker->setPixmap(marker);
    m_preEditMarker->setFixedSize(marker.size());
    m_preEditMarker->move(25, (m_preMode->height() - marker.height()) / 2);
    m_preEditMarker->hide();
    m_modeGroup = new QButtonGroup(m_w);
    m_modeGroup->setObjectName(QStringLiteral("projectModeGroup"));
    m_modeGroup->setExclusive(true);
    auto *frame4 = new QFrame(m_head);
    frame4->setObjectName(QStringLiteral("frame_4"));
    auto *row4 = new QHBoxLayout(frame4);
    row4->setSpacing(22);
    row4->setContentsMargins(0, 0, 0, 0);
    m_kv[0] = areaButton(frame4, "btnKVRed");
    m_kv[1] = areaButton(frame4, "btnKVGreen");
    m_kv[2] = areaButton(frame4, "btnKVBlue");
    m_btnKeepProgress = areaButton(frame4, "btnOutput_Keepprogress", QSize(38, 23));
    m_btnBlack = areaButton(frame4, "pBtnBlack", QSize(38, 23));
    for (QWidget *w : {static_cast<QWidget *>(m_kv[0]), static_cast<QWidget *>(m_kv[1]),
                       static_cast<QWidget *>(m_kv[2]), static_cast<QWidget *>(m_btnKeepProgress),
                       static_cast<QWidget *>(m_btnBlack)})
        row4->addWidget(w);
    for (QWidget *w : {static_cast<QWidget *>(m_btnMonitorEdit), static_cast<QWidget *>(m_btnLyra),
                       static_cast<QWidget *>(m_btnZeta), static_cast<QWidget *>(m_realMode),
                       static_cast<QWidget *>(m_preMode), static_cast<QWidget *>(frame4)})
        head->addWidget(w);
    head->addStretch();
    layout->addWidget(m_head);

    // Render area
    auto *frame2 = new QFrame(m_form);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setStyleSheet(QStringLiteral("QFrame#frame_2{background:#2C2D2E;}"));
    auto *middle = new QVBoxLayout(frame2);
    middle->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(frame2);
    m_stack->setObjectName(QStringLiteral("renderStack"));
    m_blackPage = new QWidget(m_stack);
    m_blackPage->setObjectName(QStringLiteral("blackPage"));
    auto *blackLayout = new QVBoxLayout(m_blackPage);
    auto *blackLabel = new QLabel(m_blackPage);
    blackLabel->setObjectName(QStringLiteral("blackLabel"));
    blackLabel->setStyleSheet(QStringLiteral("color: rgb(96,100,112);background-color: black; border: none; font: 100px;"));
    blackLayout->addWidget(blackLabel);
    m_stack->addWidget(m_blackPage);
    middle->addWidget(m_stack);
    layout->addWidget(frame2, 1);

    // Foot bar
    m_foot = new QFrame(m_form);
    m_foot->setObjectName(QStringLiteral("frame"));
    m_foot->setFixedHeight(40);
    m_foot->setStyleSheet(QStringLiteral("QFrame#frame{background:#1d1d1d;border-top:1px solid black;}"));
    auto *foot = new QHBoxLayout(m_foot);
    foot->setContentsMargins(0, 0, 0, 0);
    m_btnMonitorList = areaButton(m_foot, "btnMonitorList", QSize(30, 30));
    m_btnProgListVisible = new ZPushButton(m_foot);
    m_btnProgListVisible->setObjectName(QStringLiteral("btnProgListVisible"));
    m_btnProgListVisible->setFixedSize(20, 20);
    m_btnProgListVisible->setFocusPolicy(Qt::NoFocus);
    m_btnProgListVisible->setCheckable(true);
    m_lblProgName = new QLabel(tr("节目名称"), m_foot);
    m_lblProgName->setObjectName(QStringLiteral("lblProgName"));
    m_lblProgName->setMaximumWidth(130);
    m_btnPause = areaButton(m_foot, "m_pBtnPause", QSize(28, 28));
    m_btnPlay = areaButton(m_foot, "m_pBtnPlay", QSize(36, 36));
    m_btnStop = areaButton(m_foot, "m_pBtnPlayStop", QSize(28, 28));
    m_playGroup = new QButtonGroup(m_w);
    m_playGroup->setObjectName(QStringLiteral("playCtrlbuttonGroup"));
    m_playGroup->addButton(m_btnPlay, 6);
    m_playGroup->addButton(m_btnPause, 7);
    m_playGroup->addButton(m_btnStop, 8);
    m_btnVolume = areaButton(m_foot, "btnVolumCtrl", QSize(18, 18));
    m_volume = new QSlider(Qt::Horizontal, m_foot);
    m_volume->setObjectName(QStringLiteral("volumSlider"));
    m_volume->setFixedWidth(100);
    m_volume->setRange(0, 100);
    m_btnUpload = areaButton(m_foot, "btnUploadFile", QSize(75, 23));
    m_btnUpload->setText(tr("上传"));
    m_btnPushStream = areaButton(m_foot, "btnPushStream");
    m_btnPushStream->setText(tr("开始推流"));
    m_btnPreplanMode = areaButton(m_foot, "btnOutput_PreplanMode", QSize(48, 32));
    m_tcHead = new QLabel(tr("MTC发送:"), m_foot);
    m_tcHead->setObjectName(QStringLiteral("lbTcHead"));
    m_tcHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tcString = new QLabel(m_foot);
    m_tcString->setObjectName(QStringLiteral("lbTcString"));
    m_tcString->setMinimumWidth(82);
    for (QLabel *label : {m_tcHead, m_tcString}) {
        label->setFont(QFont(QStringLiteral("微软雅黑")));
        label->setStyleSheet(QStringLiteral("color:#eeeeee;font-size:14px;"));
    }
    foot->addWidget(m_btnMonitorList);
    foot->addWidget(m_btnProgListVisible);
    foot->addWidget(m_lblProgName);
    foot->addStretch();
    auto *play = new QHBoxLayout;
    play->setSpacing(16);
    play->addWidget(m_btnPause);
    play->addWidget(m_btnPlay);
    play->addWidget(m_btnStop);
    foot->addLayout(play);
    foot->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(m_btnVolume), static_cast<QWidget *>(m_volume),
                       static_cast<QWidget *>(m_btnUpload), static_cast<QWidget *>(m_btnPushStream),
                       static_cast<QWidget *>(m_btnPreplanMode), static_cast<QWidget *>(m_tcHead),
                       static_cast<QWidget *>(m_tcString)})
        foot->addWidget(w);
    layout->addWidget(m_foot);
}

void ZProgramEditBars::setup()
{
    m_btnPushStream->hide();
    QObject::connect(m_btnPushStream, &QPushButton::clicked, m_w, &ZProgramEditWidget::onPushButtunClicked);
    m_btnUpload->setIcon(QIcon(QStringLiteral(":/dialog/Resources/dialog/btn_seldisplay_dis_nor_hot_pre.png")));
    m_btnUpload->hide();

    setPicture(m_btnPlay, QStringLiteral("btn_bofang_dis_nor_hot_press.png"), QStringLiteral("btn_selbofang_dis_nor_hot_press.png"));
    m_btnPlay->setToolTip(tipWithKey(tr("播放"), QStringLiteral("Space")));
    setPicture(m_btnPause, QStringLiteral("btn_xiankakou_zanting_dis_nor_hot_press.png"),
               QStringLiteral("btn_selxiankakou_zanting_dis_nor_hot_press.png"));
    m_btnPause->setToolTip(tipWithKey(tr("暂停"), QStringLiteral("Space")));
    setPicture(m_btnStop, QStringLiteral("btn_stop_dis_nor_hot_press.png"), QStringLiteral("btn_selstop_dis_nor_hot_press.png"));
    m_btnStop->setToolTip(tr("停止"));
    QObject::connect(m_playGroup, qOverload<int>(&QButtonGroup::buttonClicked), m_w, &ZProgramEditWidget::buttonClicked);

    setPicture(m_btnVolume, QStringLiteral("btn_yinliang_dis_nor_hot_press.png"), QStringLiteral("btn_yinliangjing_dis_nor_hot_press.png"));
    m_btnVolume->setToolTip(tipWithKey(tr("静音"), QStringLiteral("Alt+V")));
    QObject::connect(m_btnVolume, &QPushButton::toggled, m_w, &ZProgramEditWidget::onDisableGlobalVoluneStateChanged);
    QObject::connect(m_volume, &QSlider::valueChanged, m_w, &ZProgramEditWidget::onVolumeChanged);

    setPicture(m_btnBlack, QStringLiteral("btn_heipingen_zanting_dis_nor_hot_press.png"),
               QStringLiteral("btn_selheipingen_zanting_dis_nor_hot_press.png"));
    m_btnBlack->setToolTip(tipWithKey(tr("黑屏"), QStringLiteral("Ctrl+B")));
    QObject::connect(m_btnBlack, &QPushButton::clicked, m_w, [this] { m_w->buttonClicked(14); });

    setPicture(m_realMode, QStringLiteral("btn_bgpingmu1_dis_nor_hot_pre.png"), QStringLiteral("btn_bgpingmu2_dis_nor_hot_pre.png"));
    setPicture(m_preMode, QStringLiteral("btn_bgpingmu3_dis_nor_hot_pre.png"), QStringLiteral("btn_bgpingmu4_dis_nor_hot_pre.png"));
    m_modeGroup->addButton(m_realMode);
    m_modeGroup->addButton(m_preMode);
    m_realMode->setChecked(true);
    QObject::connect(m_modeGroup, qOverload<QAbstractButton *, bool>(&QButtonGroup::buttonToggled), m_w,
            &ZProgramEditWidget::onProjectEditModeChanged);

    setPicture(m_btnMonitorEdit, QStringLiteral("btn_xianka_dis_nor_hot_press.png"));
    m_btnMonitorEdit->setToolTip(tr("屏幕管理"));
    QObject::connect(m_btnMonitorEdit, &QPushButton::clicked, m_w, &ZProgramEditWidget::onEditMonitor);
    setPicture(m_btnMonitorList, QStringLiteral("btn_xianka_dis_nor_hot_press.png"));
    m_btnMonitorList->setToolTip(tr("屏幕列表"));
    m_btnMonitorList->hide();
    QObject::connect(m_btnMonitorList, &QPushButton::clicked, m_w, &ZProgramEditWidget::onDisplayScreenList);
    m_btnLyra->hide();
    m_btnZeta->hide();

    setPicture(m_btnKeepProgress, QStringLiteral("btn_dangshu_zanting_dis_nor_hot_press.png"));
    m_btnKeepProgress->setToolTip(tipWithKey(tr("保持进度输出"), QStringLiteral("Ctrl+Enter")));
    QObject::connect(m_btnKeepProgress, &QPushButton::clicked, m_w, &ZProgramEditWidget::onBtnOutputClicked);
    setPicture(m_btnPreplanMode, QStringLiteral("btn_kongshu_zanting_dis_nor_hot_press.png"));
    m_btnPreplanMode->setToolTip(tr("按预案切换方式输出"));
    m_btnPreplanMode->hide();
    QObject::connect(m_btnPreplanMode, &QPushButton::clicked, m_w, &ZProgramEditWidget::onBtnOutputClicked);
    // The list of the stage's programs, over the render area's foot
    m_btnProgListVisible->setToolTip(tr("节目列表"));
    m_btnProgListVisible->setPainter([](QPainter &painter, int state) {
        const QImage strip = ZUILIB::sharedImage(QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_liebiao_dis_nor_hot_press.png"));
        ZUILIB::drawStateImage(painter, state, QRectF(0, 0, 20, 20), strip, {});
    });
    auto *progList = new ZProgListOnCanvasDlg(m_form);
    progList->setClosesOnFocusOut(false);
    progList->hide();
    m_btnProgListVisible->setProgListDlg(progList);
    m_btnProgListVisible->setAnchorWidget(m_stack->parentWidget());
    m_btnProgListVisible->setNameLabel(m_lblProgName);

    if (ZSwitchDetector *detector = ZSwitchDetector::instance()) {
        QObject::connect(detector, &ZSwitchDetector::switchTypeChanged, m_w, [this](int type) {
            const bool blocked = m_btnBlack->blockSignals(true);
            m_btnBlack->setEnabled(type == 0);
            m_btnBlack->blockSignals(blocked);
        });
    }
}

void ZProgramEditBars::deleteForm()
{
    delete m_form;
    m_form = nullptr;
}

void ZProgramEditBars::addPage(QWidget *view)
{
    m_stack->addWidget(view);
}

void ZProgramEditBars::removePage(QWidget *view)
{
    m_stack->removeWidget(view);
}

void ZProgramEditBars::showPage(QWidget *view)
{
    m_stack->setCurrentWidget(view);
}

void ZProgramEditBars::showBlackPage()
{
    m_stack->setCurrentWidget(m_blackPage);
}

bool ZProgramEditBars::isBlackShown() const
{
    return m_stack->currentWidget() == m_blackPage;
}

bool ZProgramEditBars::isPageShown(QWidget *view) const
{
    return m_stack->currentWidget() == view;
}

void ZProgramEditBars::showPlayState(int state)
{
    const bool blocked = m_playGroup->blockSignals(true);
    QAbstractButton *button = state == 0 ? m_btnPlay : state == 1 ? m_btnPause : state == 2 ? m_btnStop : nullptr;
    if (button) {
        button->setCheckable(true);
        button->setChecked(true);
    } else {
        for (QAbstractButton *b : m_playGroup->buttons())
            b->setChecked(false);
    }
    m_playGroup->blockSignals(blocked);
}

void ZProgramEditBars::showWorkModeControls(bool real)
{
    m_btnKeepProgress->setVisible(!real);
    m_btnVolume->setVisible(real);
    m_volume->setVisible(real);
    m_btnBlack->setVisible(real);
}

void ZProgramEditBars::showConfiguredVolume()
{
    const bool blocked = m_volume->blockSignals(true);
    m_volume->setValue(ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")));
    m_volume->blockSignals(blocked);
}

void ZProgramEditBars::showMuted(bool muted)
{
    const bool blocked = m_btnVolume->blockSignals(true);
    m_btnVolume->setChecked(muted);
    m_btnVolume->blockSignals(blocked);
}

void ZProgramEditBars::showBlackOut(bool on)
{
    const bool blocked = m_btnBlack->blockSignals(true);
    m_btnBlack->setChecked(on);
    m_btnBlack->blockSignals(blocked);
}

void ZProgramEditBars::showWorkMode(bool real)
{
    const bool blocked = m_modeGroup->blockSignals(true);
    m_realMode->setChecked(real);
    m_preMode->setChecked(!real);
    m_modeGroup->blockSignals(blocked);
}

void ZProgramEditBars::chooseWorkMode(bool real)
{
    (real ? m_realMode : m_preMode)->setChecked(true);
}

bool ZProgramEditBars::isRealModeButton(const QAbstractButton *button) const
{
    return button == m_realMode;
}

bool ZProgramEditBars::isRealModeChecked() const
{
    return m_realMode->isChecked();
}

void ZProgramEditBars::showZetaMode(bool zeta)
{
    const bool blocked = m_lyraZetaGroup->blockSignals(true);
    m_btnZeta->setChecked(zeta);
    m_btnLyra->setChecked(!zeta);
    m_lyraZetaGroup->blockSignals(blocked);
}

void ZProgramEditBars::setPreEditMarkerVisible(bool visible)
{
    m_preEditMarker->setVisible(visible);
}

void ZProgramEditBars::markPreEditButton(bool hasFile)
{
    m_preMode->setProperty("hasFile", hasFile);
    m_preMode->update();
}

void ZProgramEditBars::setControlsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_btnMonitorEdit), static_cast<QWidget *>(m_btnBlack),
                       static_cast<QWidget *>(m_foot), static_cast<QWidget *>(m_btnKeepProgress)})
        w->setEnabled(enabled);
}

void ZProgramEditBars::moveHeadButtonsToFoot()
{
    auto *foot = static_cast<QHBoxLayout *>(m_foot->layout());
    foot->insertWidget(0, m_btnMonitorEdit);
    foot->insertWidget(3, m_btnBlack);
    m_head->hide();
}

void ZProgramEditBars::setTimeCodeVisible(bool visible)
{
    m_tcHead->setVisible(visible);
    m_tcString->setVisible(visible);
}

void ZProgramEditBars::setTimeCodeText(const QString &text)
{
    m_tcString->setText(text);
}

void ZProgramEditBars::togglePushStreamText()
{
    const QString start = tr("开始推流");
    m_btnPushStream->setText(m_btnPushStream->text() == start ? tr("停止推流") : start);
}
