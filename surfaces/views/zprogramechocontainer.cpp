#include "surfaces/views/zprogramechocontainer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "model/show/zaudiomixermanager.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/common/widgets/zgradientcolorbar.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "surfaces/views/zprogramechowidget.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/common/widgets/zsimplebuttongroup.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"

namespace zprogramechocontainer {

const QString kPictures = QStringLiteral(":/control/Resources/control/");

QImage picture(const char *name)
{
    return QImage(kPictures + QLatin1String(name));
}

// A strip holds four state pictures side by side.
QSize stripButtonSize(const QImage &strip)
{
    return strip.isNull() ? QSize(32, 32) : QSize(strip.width() / 4, strip.height());
}

ZConfiger *config()
{
    return ZConfiger::instance();
}

} // namespace zprogramechocontainer

using namespace zprogramechocontainer;

ZProgramEchoContainer::ZProgramEchoContainer(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *stack = new QStackedWidget(this);
    m_echo = new ZProgramEchoWidget(stack);
    m_echo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stack->addWidget(m_echo);
    // Without a screen nothing reaches an output: the panel says how to lay one out
    m_noScreenHint = new QLabel(tr("还没有屏幕，输出无处显示。\n请点画布工具栏的“屏幕管理”添加屏幕。"), stack);
    m_noScreenHint->setObjectName(QStringLiteral("noScreenHint"));
    m_noScreenHint->setAlignment(Qt::AlignCenter);
    m_noScreenHint->setWordWrap(true);
    m_noScreenHint->setMargin(8);
    m_noScreenHint->setStyleSheet(QStringLiteral("color: rgb(170, 170, 170); font-size: 13px;"));
    stack->addWidget(m_noScreenHint);
    m_stack = stack;
    auto *meters = new QFrame(this);
    auto *meterLayout = new QHBoxLayout(meters);
    meterLayout->setContentsMargins(0, 0, 2, 0);
    meterLayout->setSpacing(2);
    m_levelLeft = new ZGradientColorBar(meters);
    m_levelRight = new ZGradientColorBar(meters);
    m_levelRight->resize(6, 30);
    for (ZGradientColorBar *meter : {m_levelLeft, m_levelRight}) {
        meter->start();
        meter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        meter->setFixedWidth(6);
        meterLayout->addWidget(meter, 0, Qt::AlignBottom);
    }
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(stack);
    row->addWidget(meters);
    layout->addLayout(row);
    connect(m_echo, &ZProgramEchoWidget::sizeChanged, this, [this] {
        m_levelLeft->setFixedHeight(m_echo->height());
        m_levelRight->setFixedHeight(m_echo->height());
    });
    connect(&m_levelTimer, &QTimer::timeout, this, &ZProgramEchoContainer::updateLevels);
    m_levelTimer.start(100);

    m_ctrlPane = new ZSimpleButtonGroup(this);
    m_ctrlPane->setAutoFade(false);
    m_ctrlPane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ctrlPane->setFixedHeight(40);
    layout->addWidget(m_ctrlPane);
    m_switch = new ZUILIB::ZToolButton(m_ctrlPane);
    const QImage switchStrip = picture("btn_tihuan_dis_nor_hot_press.png");
    ZUILIB::setButtonImage(m_switch, switchStrip);
    m_switch->setToolTip(tr("复制输出到预编"));
    const QSize switchSize = stripButtonSize(switchStrip);
    m_ctrlPane->addButton(m_switch, switchSize);
    auto *separator = new QFrame(m_ctrlPane);
    separator->setFrameShadow(QFrame::Plain);
    separator->setStyleSheet(QStringLiteral("border:1px solid rgb(60,60,60);"));
    m_ctrlPane->addButton(separator, QSize(1, switchSize.width() - 2));
    const auto checkable = [this](const char *unchecked, const char *checked, const QString &tip) {
        auto *button = new ZUILIB::ZToolButton(m_ctrlPane);
        button->setCheckable(true);
        const QImage strip = picture(unchecked);
        ZUILIB::setIndicatorImages(button, strip, picture(checked));
        button->setToolTip(tip);
        m_ctrlPane->addButton(button, stripButtonSize(strip));
        return button;
    };
    m_pause = checkable("btn_xiankakou_zanting_dis_nor_hot_press.png", "btn_selxiankakou_zanting_dis_nor_hot_press.png",
                        tr("暂停") + QStringLiteral("[%1]").arg(QStringLiteral("Space")));
    m_play = checkable("btn_bofang_dis_nor_hot_press.png", "btn_selbofang_dis_nor_hot_press.png",
                       tr("播放") + QStringLiteral("[%1]").arg(QStringLiteral("Space")));
    m_stop = checkable("btn_stop_dis_nor_hot_press.png", "btn_selstop_dis_nor_hot_press.png", tr("停止"));
    m_volume = new ZUILIB::ZToolButton(m_ctrlPane);
    m_volume->setCheckable(true);
    const QImage muted = picture("btn_yinliangjing_dis_nor_hot_press.png");
    ZUILIB::setCheckedImages(m_volume, picture("btn_yinliang_dis_nor_hot_press.png"), muted);
    m_volume->setToolTip(tr("静音") + QStringLiteral("[%1]").arg(QStringLiteral("Alt+V")));
    m_ctrlPane->addButton(m_volume, stripButtonSize(muted));
    m_slider = new QSlider(Qt::Horizontal, m_ctrlPane);
    m_slider->setRange(0, 100);
    m_ctrlPane->addButton(m_slider, QSize(100, 22));
    m_black = new ZUILIB::ZToolButton(m_ctrlPane);
    m_black->setCheckable(true);
    ZUILIB::setCheckedImageFiles(m_black, kPictures + QStringLiteral("btn_heipingen_zanting_dis_nor_hot_press.png"),
                                 kPictures + QStringLiteral("btn_selheipingen_zanting_dis_nor_hot_press.png"));
    m_black->setToolTip(tr("黑屏") + QStringLiteral("[%1]").arg(QStringLiteral("Ctrl+B")));
    m_ctrlPane->addButton(m_black, stripButtonSize(picture("btn_selheiping_zanting_dis_nor_hot_press.png")));
    m_ctrlPane->geometryAdjuster = [this](QRect &rect) { rect = geometry(); };
    m_ctrlPane->setLayoutBuilder([](QWidget *bar, QList<QWidget *> widgets) {
        auto *transport = new QHBoxLayout;
        transport->setSpacing(16);
        transport->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < widgets.size() - 2; ++i)
            transport->addWidget(widgets[i]);
        auto *sound = new QHBoxLayout;
        sound->setSpacing(3);
        sound->setContentsMargins(0, 0, 0, 0);
        sound->addLayout(transport);
        sound->addWidget(widgets.value(widgets.size() - 2));
        auto *all = new QHBoxLayout(bar);
        all->setSpacing(8);
        all->setContentsMargins(0, 0, 0, 0);
        all->addStretch();
        all->addLayout(sound);
        all->addWidget(widgets.last());
        all->addStretch();
    });
    setCtrlPaneDisalbed(true);

    // The clicked button toggles itself; the real state comes back with 2114
    connect(m_play, &QAbstractButton::clicked, this, [this] {
        onBtnPlayClicked();
        m_stop->setChecked(false);
        m_pause->setChecked(false);
    });
    connect(m_pause, &QAbstractButton::clicked, this, [this] {
        onBtnPauseClicked();
        m_stop->setChecked(false);
        m_play->setChecked(false);
    });
    connect(m_stop, &QAbstractButton::clicked, this, [this] {
        onBtnStopClicked();
        m_play->setChecked(false);
        m_pause->setChecked(false);
    });
    connect(m_switch, &QAbstractButton::clicked, this, &ZProgramEchoContainer::onBtnSwitchClicked);
    connect(m_volume, &QAbstractButton::toggled, this, &ZProgramEchoContainer::onBtnVolumeToggled);
    connect(m_slider, &QSlider::valueChanged, this, &ZProgramEchoContainer::onVolumeChanged);
    connect(m_black, &QAbstractButton::clicked, this, &ZProgramEchoContainer::onBtnBlackScreenClicked);
    if (ZSwitchDetector *switches = ZSwitchDetector::instance())
        connect(switches, &ZSwitchDetector::switchTypeChanged, this, [this](int type) { m_black->setEnabled(type == 0); });
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::WorkModeSwitched, ZMsg::BlackSwitchBegin, ZMsg::BlackSwitchEnd,
                   ZMsg::StagePlayState, ZMsg::VolumeChanged, ZMsg::MuteChanged, ZMsg::CopyOutputToPreedit,
                   ZMsg::MonitorItemAdded, ZMsg::MonitorItemRemoving, ZMsg::ProjectCloseDone})
        messages->subscribe(this, id);
    updateScreenHint();
}

void ZProgramEchoContainer::updateScreenHint()
{
    ZMonitorManager *screens = MonitorManagerGetter();
    const bool none = !screens || screens->screenList().isEmpty();
    m_stack->setCurrentWidget(none ? static_cast<QWidget *>(m_noScreenHint) : static_cast<QWidget *>(m_echo));
}

ZProgramEchoContainer::~ZProgramEchoContainer()
{
    m_levelTimer.stop();
}

void ZProgramEchoContainer::setCtrlPaneDisalbed(bool disabled)
{
    m_ctrlPane->setForcedHidden(disabled);
}

void ZProgramEchoContainer::onBtnPlayClicked()
{
    ZUserCallerImpl::instance()->stagePlay(true);
}

void ZProgramEchoContainer::onBtnPauseClicked()
{
    ZUserCallerImpl::instance()->stagePause(true);
}

void ZProgramEchoContainer::onBtnStopClicked()
{
    ZUserCallerImpl::instance()->stageStop(true);
}

void ZProgramEchoContainer::onBtnSwitchClicked()
{
    ZUserCallerImpl::instance()->copyOutputToPreedit(true);
}

void ZProgramEchoContainer::onBtnBlackScreenClicked()
{
    ZSwitchDetector *switches = ZSwitchDetector::instance();
    if (switches && switches->canSwitch())
        ZUserCallerImpl::instance()->blackSwitch(!config()->getConfigBool(QStringLiteral("RT_BlackOutput")));
}

void ZProgramEchoContainer::onBtnVolumeToggled(bool mute)
{
    ZUserCallerImpl::instance()->setMute(mute);
}

void ZProgramEchoContainer::onVolumeChanged(int volume)
{
    ZUserCallerImpl::instance()->setVolume(volume);
}

void ZProgramEchoContainer::updateLevels()
{
    if (!m_levelLeft || !m_levelRight)
        return;
    int left = 0;
    int right = 0;
    if (ZAudioMixerManager *mixer = ZAudioMixerManager::instance())
        mixer->outputLevels(left, right);
    m_levelLeft->setLevel(float(left) / 90.0f);
    m_levelRight->setLevel(float(right) / 90.0f);
}

void ZProgramEchoContainer::applyPlayState(int state)
{
    m_play->setChecked(state == 0);
    m_pause->setChecked(state == 1);
    m_stop->setChecked(state == 2);
}

void ZProgramEchoContainer::customEvent(QEvent *event)
{
    // Payloads of another type are ignored: nothing may leave an event handler
    switch (int(event->type())) {
    case ZMsg::VolumeChanged: {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(config()->getConfigInt(QStringLiteral("Volume")));
        break;
    }
    case ZMsg::MuteChanged: {
        const QSignalBlocker block(m_volume);
        m_volume->setChecked(config()->getConfigBool(QStringLiteral("Mute")));
        break;
    }
    case ZMsg::WorkModeSwitched:
        if (config()->getConfigBool(QStringLiteral("RealMode"))) {
            setCtrlPaneDisalbed(true);
        } else {
            setCtrlPaneDisalbed(false);
            m_slider->setValue(config()->getConfigInt(QStringLiteral("Volume")));
            m_volume->setChecked(config()->getConfigBool(QStringLiteral("Mute")));
        }
        break;
    case ZMsg::CopyOutputToPreedit:
        onBtnSwitchClicked();
        break;
    case ZMsg::MonitorItemAdded:
    case ZMsg::MonitorItemRemoving:
    case ZMsg::ProjectCloseDone:
        // A removed screen may still be listed while its message is delivered
        QMetaObject::invokeMethod(this, [this] { updateScreenHint(); }, Qt::QueuedConnection);
        break;
    case ZMsg::BlackSwitchBegin: {
        const auto begins = zmsg::read<ZMsg::BlackSwitchBegin>(event);
        if (!begins)
            break;
        const bool black = *begins;
        {
            const QSignalBlocker block(m_black);
            m_black->setChecked(black);
            m_black->setEnabled(false);
        }
        zmsg::post<ZMsg::EditForbidden>(nullptr, black, false);
        if (!black)
            m_echo->updateBackground(false);
        break;
    }
    case ZMsg::BlackSwitchEnd: {
        const auto black = zmsg::read<ZMsg::BlackSwitchEnd>(event);
        if (!black)
            break;
        {
            const QSignalBlocker block(m_black);
            m_black->setChecked(*black);
            m_black->setEnabled(true);
        }
        m_echo->updateBackground(isVisible());
        break;
    }
    case ZMsg::StagePlayState: {
        const auto state = zmsg::read<ZMsg::StagePlayState>(event);
        if (!state)
            break;
        QObject *sender = zmsg::senderOf<ZMsg::StagePlayState>(event);
        if (const QString guid = zmsg::senderGuidOf<ZMsg::StagePlayState>(event); !guid.isEmpty())
            sender = dynamic_cast<ZStageItem *>(ZSafeObjectRegistry::instance()->find(guid));
        if (isRealStageObject(sender))
            applyPlayState(*state);
        break;
    }
    default:
        QWidget::customEvent(event);
    }
}
