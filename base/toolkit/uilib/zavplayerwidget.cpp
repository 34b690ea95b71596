#include "base/toolkit/uilib/zavplayerwidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "base/toolkit/uilib/zavplayer.h"
#include "base/toolkit/uilib/zavplayerctrlpanel.h"
#include "base/toolkit/uilib/zavplayermaskwidget.h"
#include "base/toolkit/uilib/zavrenderwidget.h"
#include <QScreen>
#include "base/core/zorvanecategory.h"

namespace ZUILIB {

ZAVPlayerWidget::ZAVPlayerWidget(QWidget *parent)
    : QWidget(parent)
{
    backCallback = [this]() {
        hide();
        stopPlay();
    };
    installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *renderArea = new QWidget(this);
    renderArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *renderLayout = new QHBoxLayout(renderArea);
    renderLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(renderArea);
    rendererFactory = [renderArea, renderLayout]() {
        // A native child: the engine draws into its window
        auto *widget = new ZAVRenderWidget(renderArea);
        renderLayout->addWidget(widget);
        renderLayout->activate();
        return widget;
    };

    player = new ZAVPlayer(this);
    ctrlPanel = new ZAVPlayerCtrlPanel(this);
    ctrlPanel->setPlayer(player);
    ctrlPanel->hide();
    showAnimation = new QPropertyAnimation(ctrlPanel, "geometry", this);
    showAnimation->setDuration(250);
    hideAnimation = new QPropertyAnimation(ctrlPanel, "geometry", this);
    hideAnimation->setDuration(250);

    mask = new ZAVPlayerMaskWidget(this);
    mask->hide();
    connect(mask, &ZAVPlayerMaskWidget::replaySignal, player, [this]() { player->play(); });
    connect(mask, &ZAVPlayerMaskWidget::backSignal, this, [this]() {
        if (backCallback)
            backCallback();
    });
    connect(ctrlPanel, &ZAVPlayerCtrlPanel::backSignal, this, [this]() {
        if (backCallback)
            backCallback();
    });

    hideTimer = new QTimer(this);
    hideTimer->setSingleShot(true);
    connect(hideTimer, &QTimer::timeout, this, [this]() {
        ctrlPanel->setVisible(true);
        showAnimation->stop();
        hideAnimation->start();
    });

    connect(player, &ZAVPlayer::error, this, [this](const QString &text) {
        if (zorvaneCategory().isDebugEnabled())
            QMessageLogger(nullptr, 0, nullptr, zorvaneCategory().categoryName()).debug("%s", qPrintable(text));
        mask->setFailPage(true);
        mask->setBackdrop(QPixmap());
        mask->setGeometry(rect());
        mask->show();
        mask->raise();
    });
    connect(player, &ZAVPlayer::stateChanged, this, [this](ZAVPlayer::State state) {
        if (state == ZAVPlayer::PlayingState || state == ZAVPlayer::PausedState) {
            mask->hide();
            return;
        }
        mask->setFailPage(false);
        if (!stopping) {
            // The native mask hides the native renderer: it carries the last frame itself
            QPixmap lastFrame;
            if (renderer && renderer->screen())
                lastFrame = renderer->screen()->grabWindow(renderer->winId());
            mask->setBackdrop(lastFrame);
            mask->setGeometry(rect());
            mask->show();
            mask->raise();
        }
    });
}

ZAVPlayerWidget::~ZAVPlayerWidget()
{
    ctrlPanel->setPlayer(nullptr);
    player->stop();
}

void ZAVPlayerWidget::play(const QString &file)
{
    if (!player)
        return;
    player->play(file);
}

void ZAVPlayerWidget::stopPlay()
{
    stopping = true;
    ctrlPanel->hide();
    mask->hide();
    hideTimer->stop();
    if (player) {
        player->stop();
        QApplication::processEvents();
        player->setRenderer(nullptr);
        delete renderer;
        renderer = rendererFactory();
        player->setRenderer(renderer);
    }
    stopping = false;
}

void ZAVPlayerWidget::setBackCallback(std::function<void()> callback)
{
    backCallback = std::move(callback);
}

bool ZAVPlayerWidget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!ctrlPanel->isVisible() || ctrlPanel->y() >= height()) {
            ctrlPanel->setVisible(true);
            ctrlPanel->raise();
            hideAnimation->stop();
            showAnimation->start();
        }
        hideTimer->stop();
        break;
    case QEvent::MouseButtonRelease:
        hideTimer->start(3000);
        break;
    case QEvent::Resize:
        if (watched == this) {
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            const int w = size.width();
            const int h = size.height();
            ctrlPanel->setGeometry(0, hideTimer->isActive() ? h - 80 : h, w, 80);
            mask->setGeometry(0, 0, w, h);
            showAnimation->setStartValue(QRect(0, h, w, 80));
            showAnimation->setEndValue(QRect(0, h - 80, w, 80));
            hideAnimation->setStartValue(QRect(0, h - 80, w, 80));
            hideAnimation->setEndValue(QRect(0, h, w, 80));
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ZUILIB
