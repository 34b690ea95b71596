#include "base/toolkit/uilib/zavplayerctrlpanel.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "base/core/zorvanecategory.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace ZUILIB {

namespace {

QString clockText(qint64 seconds)
{
    return QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
}

QString playButtonStyle(const char *picture)
{
    const QString url = QStringLiteral(":/display/Resources/display/") + QLatin1String(picture);
    return QStringLiteral("QPushButton{border-image: url(%1) 0 100 0 50;}"
                          "QPushButton:pressed{border-image: url(%1) 0 0 0 150;}")
        .arg(url);
}

} // namespace

ZAVPlayerCtrlPanel::ZAVPlayerCtrlPanel(QWidget *parent)
    : QWidget(parent)
    , tickTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("ZAVPlayerCtrlPanel"));
    resize(891, 80);
    setFixedHeight(80);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *control = new QFrame(this);
    control->setObjectName(QStringLiteral("frame_control"));
    control->setMinimumHeight(60);
    outer->addWidget(control);
    auto *controlLayout = new QVBoxLayout(control);
    controlLayout->setContentsMargins(20, 0, 20, 0);
    controlLayout->setSpacing(0);
    ui.progress = new QSlider(Qt::Horizontal, control);
    ui.progress->setObjectName(QStringLiteral("progress"));
    ui.progress->setRange(0, 100);
    ui.progress->setSingleStep(0);
    ui.progress->setPageStep(0);
    ui.progress->setTracking(false);
    controlLayout->addWidget(ui.progress);
    auto *frame2 = new QFrame(control);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setFixedHeight(54);
    controlLayout->addWidget(frame2);
    auto *row = new QHBoxLayout(frame2);
    row->setContentsMargins(0, 0, 7, 0);
    auto *frame3 = new QFrame(frame2);
    frame3->setObjectName(QStringLiteral("frame_3"));
    auto *buttons = new QHBoxLayout(frame3);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    ui.btnPlayAndPause = new QPushButton(frame3);
    ui.btnPlayAndPause->setObjectName(QStringLiteral("btnPlayAndPause"));
    ui.btnPlayAndPause->setFixedSize(50, 50);
    buttons->addWidget(ui.btnPlayAndPause);
    buttons->addSpacing(40);
    ui.btnStop = new ZToolButton(frame3);
    ui.btnStop->setObjectName(QStringLiteral("btnStop"));
    ui.btnStop->setFixedSize(50, 50);
    ui.btnStop->setText(tr("停止"));
    buttons->addWidget(ui.btnStop);
    buttons->addSpacing(40);
    ui.btnMute = new ZToolButton(frame3);
    ui.btnMute->setObjectName(QStringLiteral("btnMute"));
    ui.btnMute->setFixedSize(40, 40);
    buttons->addWidget(ui.btnMute);
    ui.volSlider = new QSlider(Qt::Horizontal, frame3);
    ui.volSlider->setObjectName(QStringLiteral("volSlider"));
    ui.volSlider->setFixedWidth(128);
    ui.volSlider->setRange(0, 100);
    ui.volSlider->setValue(100);
    buttons->addWidget(ui.volSlider);
    ui.labelTime = new QLabel(QStringLiteral("00:00:05 / 00:39:55"), frame3);
    ui.labelTime->setObjectName(QStringLiteral("label_time"));
    ui.labelTime->setMinimumWidth(150);
    ui.labelTime->setIndent(10);
    buttons->addWidget(ui.labelTime);
    row->addWidget(frame3);
    row->addStretch();
    ui.btnBack = new QPushButton(tr("返回"), frame2);
    ui.btnBack->setObjectName(QStringLiteral("btnBack"));
    ui.btnBack->setFixedSize(72, 26);
    row->addWidget(ui.btnBack);
    setStyleSheet(QStringLiteral(
        "QFrame#frame_control{background: rgba(0, 0, 0, 200);}"
        "QPushButton#btnBack{border: 1px solid #f0f0f0; border-radius: 2px; color: #f0f0f0; background: transparent;}"
        "QPushButton#btnBack:pressed{background: #86aca6;}"
        "QLabel#label_time{font: bold 13px \"微软雅黑\"; color: white;}"
        "QSlider#progress::groove:horizontal{height: 8px; background: #4e4e50;}"
        "QSlider#progress::sub-page:horizontal{background: #707e89;}"
        "QSlider#progress::handle:horizontal{width: 16px; margin: -4px 0;"
        " image: url(:/display/Resources/display/icon_sliderdoat.png);}"));

    ui.progress->installEventFilter(this);
    if (parent) {
        for (QObject *watched : std::initializer_list<QObject *>{ui.progress, ui.btnPlayAndPause, ui.btnStop, ui.btnMute,
                                                                 ui.volSlider})
            watched->installEventFilter(parent);
    }
    updatePlayButton(ZAVPlayer::StoppedState);
    setButtonImage(ui.btnStop, sharedImage(QStringLiteral(":/display/Resources/display/btn_stop_dis_nor_hot_pre.png")));
    setCheckBoxStyle(ui.btnMute);
    setCheckedImages(ui.btnMute, sharedImage(QStringLiteral(":/display/Resources/display/btn_voice_dis_nor_hot_pre.png")),
                     sharedImage(QStringLiteral(":/display/Resources/display/btn_novoice_dis_nor_hot_pre.png")));

    connect(tickTimer, &QTimer::timeout, this, &ZAVPlayerCtrlPanel::tick);
    connect(ui.progress, &QSlider::valueChanged, this, &ZAVPlayerCtrlPanel::seekTo);
    connect(ui.btnBack, &QPushButton::clicked, this, &ZAVPlayerCtrlPanel::backSignal);
}

QString ZAVPlayerCtrlPanel::timeText() const
{
    return ui.labelTime->text();
}

bool ZAVPlayerCtrlPanel::isTicking() const
{
    return tickTimer->isActive();
}

void ZAVPlayerCtrlPanel::setPlayer(ZAVPlayer *next)
{
    for (const QMetaObject::Connection &connection : qAsConst(playerConnections))
        disconnect(connection);
    playerConnections.clear();
    player = next;
    if (!next)
        return;
    playerConnections << connect(next, &ZAVPlayer::durationChanged, this, [this](qint64 value) {
        duration = value;
        ui.labelTime->setText(QStringLiteral("00:00:00 / ") + clockText(duration / 1000));
        ui.progress->setValue(0);
    });
    playerConnections << connect(next, &ZAVPlayer::stateChanged, this, &ZAVPlayerCtrlPanel::updatePlayButton);
    playerConnections << connect(ui.btnPlayAndPause, &QPushButton::clicked, next, [next]() {
        if (next->file().isEmpty())
            return;
        if (next->state() == ZAVPlayer::StoppedState)
            next->play();
        else if (next->state() == ZAVPlayer::PlayingState)
            next->pause(true);
        else
            next->pause(false);
    });
    playerConnections << connect(ui.btnStop, &QAbstractButton::clicked, next, [next]() { next->stop(); });
    playerConnections << connect(ui.btnMute, &QAbstractButton::toggled, next, [next](bool on) { next->setMute(on); });
    playerConnections << connect(ui.volSlider, &QSlider::valueChanged, next,
                                 [next](int value) { next->setVolume(value / 100.0); });
    playerConnections << connect(next, &ZAVPlayer::seekFinished, this, [this](qint64 at) {
        const QSignalBlocker block(ui.progress);
        ui.progress->setValue(duration > 0 ? int(at * 100 / duration) : 0);
        tickTimer->start(500);
    });
}

void ZAVPlayerCtrlPanel::updatePlayButton(ZAVPlayer::State state)
{
    if (state == ZAVPlayer::PlayingState) {
        tickTimer->start(500);
        ui.btnPlayAndPause->setStyleSheet(playButtonStyle("btn_pause_dis_nor_hot_pre.png"));
        return;
    }
    tickTimer->stop();
    ui.btnPlayAndPause->setStyleSheet(playButtonStyle("btn_play_dis_nor_hot_pre.png"));
    if (state == ZAVPlayer::StoppedState && duration > 0)
        ui.labelTime->setText(QStringLiteral("00:00:00 / ") + clockText(duration / 1000));
}

void ZAVPlayerCtrlPanel::tick()
{
    if (!player)
        return;
    position = player->position();
    duration = qMax<qint64>(duration, 1);
    ui.labelTime->setText(clockText(position / 1000) + QStringLiteral(" / ")
                          + clockText(duration / 1000 - position / 1000));
    const QSignalBlocker block(ui.progress);
    ui.progress->setValue(int(position * 100 / duration));
}

void ZAVPlayerCtrlPanel::seekTo(int value)
{
    if (!player)
        return;
    if (player->bufferProgress() < value / 100.0 && zorvaneCategory().isDebugEnabled())
        QMessageLogger(nullptr, 0, nullptr, zorvaneCategory().categoryName()).debug("Seek Error: Buffer is not complete.");
    tickTimer->stop();
    player->seek(value / 100.0);
}

bool ZAVPlayerCtrlPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.progress) {
        if (event->type() == QEvent::MouseButtonPress) {
            ui.progress->setSliderDown(true);
            tickTimer->stop();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            ui.progress->setSliderDown(false);
            if (player && player->isPlaying())
                tickTimer->start(500);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ZUILIB
