#include "base/toolkit/uilib/zavplayermaskwidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ZUILIB {

namespace {

QPushButton *bigButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(200, 60);
    return button;
}

} // namespace

ZAVPlayerMaskWidget::ZAVPlayerMaskWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZAVPlayerMaskWidget"));
    // Native, so that it lies above the player's native render window
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    resize(1091, 674);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *alphaFrame = new QFrame(this);
    alphaFrame->setObjectName(QStringLiteral("alphaFrame"));
    outer->addWidget(alphaFrame);
    auto *frameLayout = new QVBoxLayout(alphaFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    ui.stackedWidget = new QStackedWidget(alphaFrame);
    ui.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    frameLayout->addWidget(ui.stackedWidget);

    ui.pageReplay = new QWidget;
    ui.pageReplay->setObjectName(QStringLiteral("page_replay"));
    auto *replayLayout = new QHBoxLayout(ui.pageReplay);
    replayLayout->addStretch();
    ui.btnReplay = bigButton(QStringLiteral("btnReplay"), tr("重播"), ui.pageReplay);
    ui.btnBack = bigButton(QStringLiteral("btnBack"), tr("返回"), ui.pageReplay);
    replayLayout->addWidget(ui.btnReplay);
    replayLayout->addSpacing(80);
    replayLayout->addWidget(ui.btnBack);
    replayLayout->addStretch();
    ui.stackedWidget->addWidget(ui.pageReplay);

    ui.pageFail = new QWidget;
    ui.pageFail->setObjectName(QStringLiteral("page_fail"));
    auto *failLayout = new QVBoxLayout(ui.pageFail);
    failLayout->setContentsMargins(0, 0, 0, 0);
    auto *failFrame = new QFrame(ui.pageFail);
    failFrame->setObjectName(QStringLiteral("faildFrame"));
    failLayout->addWidget(failFrame);
    auto *failFrameLayout = new QVBoxLayout(failFrame);
    failFrameLayout->addStretch();
    auto *imageFrame = new QFrame(failFrame);
    imageFrame->setObjectName(QStringLiteral("frameFaildImg"));
    imageFrame->setMaximumSize(920, 578);
    auto *imageLayout = new QVBoxLayout(imageFrame);
    ui.labelFailed = new QLabel(tr("文 件 打 开 失 败 !  !  !"), imageFrame);
    ui.labelFailed->setObjectName(QStringLiteral("label_failed"));
    ui.labelFailed->setAlignment(Qt::AlignCenter);
    imageLayout->addWidget(ui.labelFailed);
    ui.btnBack2 = bigButton(QStringLiteral("btnBack2"), tr("返回"), imageFrame);
    imageLayout->addWidget(ui.btnBack2, 0, Qt::AlignHCenter);
    failFrameLayout->addWidget(imageFrame, 0, Qt::AlignCenter);
    failFrameLayout->addStretch();
    ui.stackedWidget->addWidget(ui.pageFail);
    ui.stackedWidget->setCurrentWidget(ui.pageFail);

    setStyleSheet(QStringLiteral(
        "QFrame#alphaFrame{background: rgba(0, 0, 0, 100);}"
        "QFrame#faildFrame{background: black;}"
        "QFrame#frameFaildImg{border-image: url(:/display/Resources/display/img_failfile.png);}"
        "QPushButton{border: 3px solid white; border-radius: 4px; background: transparent;"
        " font: bold 32px \"微软雅黑\"; color: white;}"
        "QPushButton:pressed{border: none; background: #5d968d;}"
        "QPushButton#btnReplay, QPushButton#btnBack2{border: none; background: #86aca6;}"
        "QLabel#label_failed{font: bold 32px \"微软雅黑\"; color: #999999;}"));

    connect(ui.btnReplay, &QPushButton::clicked, this, &ZAVPlayerMaskWidget::replaySignal);
    connect(ui.btnBack, &QPushButton::clicked, this, &ZAVPlayerMaskWidget::backSignal);
    connect(ui.btnBack2, &QPushButton::clicked, this, &ZAVPlayerMaskWidget::backSignal);
}

void ZAVPlayerMaskWidget::setBackdrop(const QPixmap &picture)
{
    backdrop = picture;
    update();
}

void ZAVPlayerMaskWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (backdrop.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawPixmap(rect(), backdrop);
}

void ZAVPlayerMaskWidget::setFailPage(bool fail)
{
    ui.stackedWidget->setCurrentWidget(fail ? ui.pageFail : ui.pageReplay);
}

bool ZAVPlayerMaskWidget::isFailPage() const
{
    return ui.stackedWidget->currentWidget() == ui.pageFail;
}

} // namespace ZUILIB
