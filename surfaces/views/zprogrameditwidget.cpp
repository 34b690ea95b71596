#include "surfaces/views/zprogrameditwidget.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/core/zcommandmanager.h"
#include "zconfiger.h"
#include "base/core/zconsttables.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "surfaces/views/zproglistoncanvasdlg.h"
#include "model/show/zprogrammanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "surfaces/views/zpushbutton.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "drivers/external/ztimecoderouting.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zpreplanflows.h"


namespace {

const QString controlPictures = QStringLiteral(":/control/Resources/control/");

bool areaSetting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

QPushButton *areaButton(QWidget *parent, const char *name, const QSize &size = QSize())
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    if (size.isValid())
        button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The pictures are four-frame strips; the icon shows one frame at most the button's size.
void setPicture(QPushButton *button, const QString &normal, const QString &checked = QString())
{
    if (!checked.isEmpty())
        button->setCheckable(true);
    button->setIcon(ZUILIB::stripIcon(controlPictures + normal, checked.isEmpty() ? QString() : controlPictures + checked));
    QSize frame = ZUILIB::stripFrameSize(controlPictures + normal);
    if (button->minimumSize() == button->maximumSize())
        frame = frame.boundedTo(button->size());
    button->setIconSize(frame);
}

// The translated text followed by its key in brackets.
QString tipWithKey(const QString &text, const QString &key)
{
    return text + QStringLiteral("[%1]").arg(key);
}

// Message ids the area follows.
const int areaMessages[] = {1005, 1009, 1010, 1017, 1018, 1102, 1106, 1107, 1108, 1158, 1160,
                            1203, 1204, 1205, 1206, 1252, 1259, 1261, 1262, 1274, 1275, 1281,
                            1283, 1286, 1289, 1707, 2101, 2102, 2106, 2109, 2110, 2113, 2114};

} // namespace

ZProgramEditWidget::ZProgramEditWidget(QWidget *parent) : QWidget(parent)
{
    buildForm();
    setAcceptDrops(true);
    // The MIDI timecode sent for the output stage's pre-plan, shown beside the program
    ZTimeCodeRouting *timeCode = ZTimeCodeRouting::instance();
    connect(timeCode, &ZTimeCodeRouting::timeCodeSendString, this, &ZProgramEditWidget::onTimeCodeSendString);
    connect(timeCode, &ZTimeCodeRouting::timeCodeSendEnable, this, &ZProgramEditWidget::onTimeCodeSendEnable);
    for (QPushButton *kv : m_kv)
        kv->installEventFilter(this);
    const char *kvPictures[3] = {"btn_kvred_dis_nor_hot_press.png", "btn_kvgreen_dis_nor_hot_press.png",
                                 "btn_kvblue_dis_nor_hot_press.png"};
    for (int slot = 0; slot < 3; ++slot) {
        setPicture(m_kv[slot], QString::fromLatin1(kvPictures[slot]));
        connect(m_kv[slot], &QPushButton::clicked, this, [this, slot] { kvButtonClicked(slot); });
    }
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : areaMessages)
        engine->subscribe(this, id);
    setupControls();
    initShortcut();
    m_tcString->hide();
    m_tcHead->hide();
    // Stages made before the area get their views now; later ones come with 2101
    for (ZStageItem *stage : ZStageManager::instance()->stages())
        createView(stage);
}

ZProgramEditWidget::~ZProgramEditWidget()
{
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
    if (ZRenderRectManager *manager = ZRenderRectManager::instance())
        manager->removeRenderRectByOwner(this);
    // The views go with the form; nothing of theirs reaches the area while it goes
    for (ZRenderEditWidget *view : m_views) {
        if (view)
            disconnect(view, nullptr, this, nullptr);
    }
    delete m_form;
    m_form = nullptr;
    m_views.clear();
    m_secondMap.clear();
}

void ZProgramEditWidget::buildForm()
{
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("uiProgramEditWidget"));
    resize(893, 559);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QString());
    auto *outer = new QVBoxLayout(this);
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
    m_lyraZetaGroup = new QButtonGroup(this);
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
    m_modeGroup = new QButtonGroup(this);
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
    m_playGroup = new QButtonGroup(this);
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

void ZProgramEditWidget::setupControls()
{
    m_btnPushStream->hide();
    connect(m_btnPushStream, &QPushButton::clicked, this, &ZProgramEditWidget::onPushButtunClicked);
    m_btnUpload->setIcon(QIcon(QStringLiteral(":/dialog/Resources/dialog/btn_seldisplay_dis_nor_hot_pre.png")));
    m_btnUpload->hide();

    setPicture(m_btnPlay, QStringLiteral("btn_bofang_dis_nor_hot_press.png"), QStringLiteral("btn_selbofang_dis_nor_hot_press.png"));
    m_btnPlay->setToolTip(tipWithKey(tr("播放"), QStringLiteral("Space")));
    setPicture(m_btnPause, QStringLiteral("btn_xiankakou_zanting_dis_nor_hot_press.png"),
               QStringLiteral("btn_selxiankakou_zanting_dis_nor_hot_press.png"));
    m_btnPause->setToolTip(tipWithKey(tr("暂停"), QStringLiteral("Space")));
    setPicture(m_btnStop, QStringLiteral("btn_stop_dis_nor_hot_press.png"), QStringLiteral("btn_selstop_dis_nor_hot_press.png"));
    m_btnStop->setToolTip(tr("停止"));
    connect(m_playGroup, qOverload<int>(&QButtonGroup::buttonClicked), this, &ZProgramEditWidget::buttonClicked);

    setPicture(m_btnVolume, QStringLiteral("btn_yinliang_dis_nor_hot_press.png"), QStringLiteral("btn_yinliangjing_dis_nor_hot_press.png"));
    m_btnVolume->setToolTip(tipWithKey(tr("静音"), QStringLiteral("Alt+V")));
    connect(m_btnVolume, &QPushButton::toggled, this, &ZProgramEditWidget::onDisableGlobalVoluneStateChanged);
    connect(m_volume, &QSlider::valueChanged, this, &ZProgramEditWidget::onVolumeChanged);

    setPicture(m_btnBlack, QStringLiteral("btn_heipingen_zanting_dis_nor_hot_press.png"),
               QStringLiteral("btn_selheipingen_zanting_dis_nor_hot_press.png"));
    m_btnBlack->setToolTip(tipWithKey(tr("黑屏"), QStringLiteral("Ctrl+B")));
    connect(m_btnBlack, &QPushButton::clicked, this, [this] { buttonClicked(14); });

    setPicture(m_realMode, QStringLiteral("btn_bgpingmu1_dis_nor_hot_pre.png"), QStringLiteral("btn_bgpingmu2_dis_nor_hot_pre.png"));
    setPicture(m_preMode, QStringLiteral("btn_bgpingmu3_dis_nor_hot_pre.png"), QStringLiteral("btn_bgpingmu4_dis_nor_hot_pre.png"));
    m_modeGroup->addButton(m_realMode);
    m_modeGroup->addButton(m_preMode);
    m_realMode->setChecked(true);
    connect(m_modeGroup, qOverload<QAbstractButton *, bool>(&QButtonGroup::buttonToggled), this,
            &ZProgramEditWidget::onProjectEditModeChanged);

    setPicture(m_btnMonitorEdit, QStringLiteral("btn_xianka_dis_nor_hot_press.png"));
    m_btnMonitorEdit->setToolTip(tr("屏幕管理"));
    connect(m_btnMonitorEdit, &QPushButton::clicked, this, &ZProgramEditWidget::onEditMonitor);
    setPicture(m_btnMonitorList, QStringLiteral("btn_xianka_dis_nor_hot_press.png"));
    m_btnMonitorList->setToolTip(tr("屏幕列表"));
    m_btnMonitorList->hide();
    connect(m_btnMonitorList, &QPushButton::clicked, this, &ZProgramEditWidget::onDisplayScreenList);
    m_btnLyra->hide();
    m_btnZeta->hide();

    setPicture(m_btnKeepProgress, QStringLiteral("btn_dangshu_zanting_dis_nor_hot_press.png"));
    m_btnKeepProgress->setToolTip(tipWithKey(tr("保持进度输出"), QStringLiteral("Ctrl+Enter")));
    connect(m_btnKeepProgress, &QPushButton::clicked, this, &ZProgramEditWidget::onBtnOutputClicked);
    setPicture(m_btnPreplanMode, QStringLiteral("btn_kongshu_zanting_dis_nor_hot_press.png"));
    m_btnPreplanMode->setToolTip(tr("按预案切换方式输出"));
    m_btnPreplanMode->hide();
    connect(m_btnPreplanMode, &QPushButton::clicked, this, &ZProgramEditWidget::onBtnOutputClicked);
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
        connect(detector, &ZSwitchDetector::switchTypeChanged, this, [this](int type) {
            const bool blocked = m_btnBlack->blockSignals(true);
            m_btnBlack->setEnabled(type == 0);
            m_btnBlack->blockSignals(blocked);
        });
    }
    switchWorkMode(areaSetting("RealMode"));
}

void ZProgramEditWidget::buttonClicked(int id)
{
    const bool real = areaSetting("RealMode");
    switch (id) {
    case 6:
        ZUserCallerImpl::instance()->stagePlay(real);
        break;
    case 7:
        ZUserCallerImpl::instance()->stagePause(real);
        break;
    case 8:
        ZUserCallerImpl::instance()->stageStop(real);
        break;
    case 13:
        if (ZProgramItem *program = ZProgramManager::instance()->currentProgram())
            program->setLoop(!program->isLoop());
        break;
    case 14:
        if (ZSwitchDetector::instance()->canSwitch())
            ZUserCallerImpl::instance()->blackSwitch(!areaSetting("RT_BlackOutput"));
        break;
    default:
        break;
    }
}

ZRenderEditWidget *ZProgramEditWidget::renderEditWidget() const
{
    return m_curStage ? m_views.value(m_curStage) : nullptr;
}

PointRect ZProgramEditWidget::remoteCanvasRect() const
{
    ZRenderEditWidget *view = renderEditWidget();
    return view ? view->canvasPointRect() : PointRect();
}

void ZProgramEditWidget::remoteScaleStep(int step)
{
    ZRenderEditWidget *view = renderEditWidget();
    if (!view)
        return;
    if (step > 0)
        view->onBtnScaleAdd();
    else if (step < 0)
        view->onBtnScaleSub();
}

void ZProgramEditWidget::remoteScrollTo(int x, int y)
{
    if (ZRenderEditWidget *view = renderEditWidget())
        view->setScrollValues(x, y);
}

bool ZProgramEditWidget::isBlackShown() const
{
    return m_stack->currentWidget() == m_blackPage;
}

void ZProgramEditWidget::showStagePage(ZStageItem *stage)
{
    if (!stage)
        return;
    if (stage->isEditLocked())
        m_stack->setCurrentWidget(m_blackPage);
    else if (ZRenderEditWidget *view = m_views.value(stage))
        m_stack->setCurrentWidget(view);
}

void ZProgramEditWidget::changeStage(ZStageItem *stage)
{
    if (!stage || stage == m_curStage || !m_views.value(stage))
        return;
    if (ZRenderEditWidget *old = renderEditWidget()) {
        old->setWindowVisible(false);
        old->clearSelection();
        old->setEditRect(nullptr);
        disconnect(old, nullptr, this, nullptr);
    }
    m_curStage = stage;
    showStagePage(stage);
    updateRenderWindowEnabled();
    ZRenderEditWidget *view = m_views.value(stage);
    connect(view, &ZRenderEditWidget::currentRenderRectChanged, this, &ZProgramEditWidget::onCurRenderRectChanged);
    connect(view, &ZRenderEditWidget::rectDoubleClicked, this, &ZProgramEditWidget::onRenderRectDoubleClicked);
}

void ZProgramEditWidget::showEvent(QShowEvent *event)
{
    changeStage(ZStageManager::instance()->currentStage());
    QWidget::showEvent(event);
}

void ZProgramEditWidget::updateRenderWindowEnabled()
{
    ZRenderEditWidget *view = renderEditWidget();
    if (!view)
        return;
    bool localOutput = false;
    for (ZMonitorItem *monitor : ZMonitorManager::instance()->monitorList()) {
        if (!monitor->isRemote() && !monitor->getInfo().bClosed && monitor->getInfo().iBindPort == 0) {
            localOutput = true;
            break;
        }
    }
    const bool enabled = isVisible() && !m_curStage->isEditLocked() && (!localOutput || !areaSetting("OutputTop"));
    view->setWindowVisible(enabled);
}

void ZProgramEditWidget::updatePlayCtrl()
{
    if (!m_curStage)
        return;
    const bool blocked = m_playGroup->blockSignals(true);
    const int state = m_curStage->playState();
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

void ZProgramEditWidget::switchWorkMode(bool real)
{
    if (real) {
        const bool blocked = m_volume->blockSignals(true);
        m_volume->setValue(ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")));
        m_volume->blockSignals(blocked);
    }
    m_btnKeepProgress->setVisible(!real);
    m_btnVolume->setVisible(real);
    m_volume->setVisible(real);
    m_btnBlack->setVisible(real);
    showStagePage(m_curStage);
    updateRenderWindowEnabled();
    updatePlayCtrl();
    const bool forbid = real && areaSetting("RT_BlackOutput") && areaSetting("BlackForbidEdit");
    ZMsgEngine::instance()->postMessage(ZMsg::EditForbidden, forbid, false);
}

void ZProgramEditWidget::updateHasFileFlg(ZStageItem *stage)
{
    static bool s_hasFile = false;
    if (!stage || stage->guid() != ZStageIds::PreeditStage)
        return;
    bool hasFile = false;
    for (ZProgramItem *program : stage->programList())
        hasFile = hasFile || program->fileCount() > 0;
    // Each area's marker follows the stage; the button repaints on a change only
    m_preEditMarker->setVisible(hasFile);
    if (hasFile != s_hasFile) {
        s_hasFile = hasFile;
        m_preMode->setProperty("hasFile", hasFile);
        m_preMode->update();
    }
}

void ZProgramEditWidget::setHeaderMode(bool on)
{
    m_headerMode = on;
    if (!on)
        return;
    auto *foot = static_cast<QHBoxLayout *>(m_foot->layout());
    foot->insertWidget(0, m_btnMonitorEdit);
    foot->insertWidget(3, m_btnBlack);
    m_head->hide();
}

void ZProgramEditWidget::initTimeCode()
{
    m_tcHead->hide();
    m_tcString->hide();
}

void ZProgramEditWidget::onTimeCodeSendEnable(bool on)
{
    m_tcHead->setVisible(on);
    m_tcString->setVisible(on);
}

void ZProgramEditWidget::onTimeCodeSendString(QString text)
{
    m_tcString->setText(text);
}

void ZProgramEditWidget::onVolumeChanged(int value)
{
    if (ZProgramManager::instance()->currentProgram())
        ZUserCallerImpl::instance()->setVolume(value);
}

void ZProgramEditWidget::onDisableGlobalVoluneStateChanged(bool checked)
{
    ZUserCallerImpl::instance()->setMute(checked);
}

void ZProgramEditWidget::onBtnOutputClicked()
{
    if (ZSwitchDetector::instance()->canSwitch())
        preeditOutput();
}

void ZProgramEditWidget::onProjectEditModeChanged(QAbstractButton *button, bool)
{
    if (button != m_realMode)
        return;
    ZUserCallerImpl::instance()->setWorkMode(m_realMode->isChecked() ? 1 : 0, 0);
}

void ZProgramEditWidget::onPushButtunClicked()
{
    const QString start = tr("开始推流");
    m_btnPushStream->setText(m_btnPushStream->text() == start ? tr("停止推流") : start);
}

void ZProgramEditWidget::onCurRenderRectChanged(ZRenderRectBase *rect)
{
    if (rect == m_curRect)
        return;
    ZMsgEngine *engine = ZMsgEngine::instance();
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    bool fileInvolved = false;
    if (rect) {
        if (auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner())) {
            engine->postMessage(ZMsg::EditFileSelected, file, false);
            fileInvolved = true;
        } else if (auto *monitor = dynamic_cast<ZMonitorItem *>(rect->owner())) {
            engine->postMessage(ZMsg::EditMonitorSelected, monitor, true);
        }
    } else if (m_curRect && manager->renderRectExisted(m_curRect)) {
        if (dynamic_cast<ZProgramFileItemBase *>(m_curRect->owner())) {
            engine->postMessage(ZMsg::EditFileSelected, static_cast<ZProgramFileItemBase *>(nullptr), false);
            fileInvolved = true;
        } else if (dynamic_cast<ZMonitorItem *>(m_curRect->owner())) {
            engine->postMessage(ZMsg::EditMonitorSelected, static_cast<ZMonitorItem *>(nullptr), false);
        }
    }
    m_curRect = rect;
    if (fileInvolved)
        ZProgramManager::instance()->setCurSelectFile(rect ? dynamic_cast<ZProgramFileItemBase *>(rect->owner()) : nullptr);
}

void ZProgramEditWidget::onRenderRectDoubleClicked(ZRenderRectBase *rect)
{
    if (m_canvasLocked || !rect || !m_curRect)
        return;
    auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner());
    if (file && !file->isLocked() && file->mediaType() > 7 && file->mediaItem())
        ZMsgEngine::instance()->postMessage(ZMsg::ShowSettings, file->mediaItem(), true);
}

void ZProgramEditWidget::keyPressEvent(QKeyEvent *event)
{
    const bool fileCurrent = m_curRect && dynamic_cast<ZProgramFileItemBase *>(m_curRect->owner());
    if (fileCurrent && !m_canvasLocked && event->key() != Qt::Key_R)
        QWidget::keyPressEvent(event);
    else
        event->accept();
}

void ZProgramEditWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    for (ZRenderEditWidget *view : m_views) {
        if (view)
            const_cast<ZCursorClip &>(view->cursorClip()).release();
    }
}

ZPrePlanMediaItem *ZProgramEditWidget::prePlanOfSlot(int slot)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const QString id = ZConstTables::kvShortcutHolder(ZConstTables::kvShortcutText(slot),
                                                      [registry](const QString &guid) { return registry->contains(guid); });
    return id.isEmpty() ? nullptr : dynamic_cast<ZPrePlanMediaItem *>(registry->find(id));
}

void ZProgramEditWidget::preeditOutput()
{
    ZUserCallerImpl::instance()->preeditOutput();
}

void ZProgramEditWidget::kvButtonClicked(int slot)
{
    ZPrePlanMediaItem *preplan = prePlanOfSlot(slot);
    if (!preplan)
        return;
    ZStageItem *stage = ZStageManager::instance()->findStage(areaSetting("RealMode") ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    ZPrePlanFlows::openPrePlan(preplan, stage, 1, false);
}

bool ZProgramEditWidget::eventFilter(QObject *watched, QEvent *event)
{
    for (int slot = 0; slot < 3; ++slot) {
        if (watched != m_kv[slot])
            continue;
        const QString key = QStringLiteral("Alt+%1").arg(slot + 1);
        if (event->type() == QEvent::ContextMenu) {
            m_kvSlot = slot;
            ZVPrePlanShortChutSettingMenu();
            return true;
        } else if (event->type() == QEvent::Enter) {
            ZPrePlanMediaItem *preplan = prePlanOfSlot(slot);
            m_kv[slot]->setToolTip(preplan ? tr("调用%1%2").arg(preplan->name(), QStringLiteral("[%1]").arg(key))
                                           : tr("未关联主ZV"));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZProgramEditWidget::updateKVShortCutBtnStatus()
{
    const char *normal[3] = {"btn_kvred_dis_nor_hot_press.png", "btn_kvgreen_dis_nor_hot_press.png",
                             "btn_kvblue_dis_nor_hot_press.png"};
    const char *selected[3] = {"btn_kvredsel_dis_nor_hot_press.png", "btn_kvgreensel_dis_nor_hot_press.png",
                               "btn_kvbluesel_dis_nor_hot_press.png"};
    for (int slot = 0; slot < 3; ++slot) {
        const bool bound = prePlanOfSlot(slot) != nullptr;
        setPicture(m_kv[slot], QString::fromLatin1(bound ? selected[slot] : normal[slot]));
        m_kv[slot]->setProperty("bound", bound);
    }
}
