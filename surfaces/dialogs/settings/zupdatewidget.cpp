#include "surfaces/dialogs/settings/zupdatewidget.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/core/zupdatemanager.h"
#include "base/core/zmessages.h"

ZUpdateWidget::ZUpdateWidget(QWidget *parent) : ZDialogContentBase(parent)
{
    setFixedSize(420, 150);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(30, 24, 30, 20);
    m_label = new QLabel(tr("升级中......"), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_button = new QPushButton(tr("取消"), this);
    m_button->setObjectName(QStringLiteral("pushButton"));
    column->addWidget(m_label);
    column->addWidget(m_bar);
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, &ZUpdateWidget::Cancel);
    connect(&m_timer, &QTimer::timeout, this, &ZUpdateWidget::updateProgress);
    m_timer.start(300);
}

ZUpdateWidget::~ZUpdateWidget()
{
    m_timer.stop();
}

void ZUpdateWidget::runDialog()
{
    auto *body = new ZUpdateWidget;
    ZFrameDialog dialog(tr("在线升级"), body, ZFrameDialog::StandardButtons(), nullptr);
    dialog.setMargin(0, 0, 0, 0);
    execFrameFor(dialog, nullptr);
    // The frame's close button stops the download as "取消" does
    if (!body->isStopped()) {
        body->m_timer.stop();
        body->m_stopped = true;
        zmsg::post<ZMsg::StopDownload>(nullptr);
    }
}

void ZUpdateWidget::Cancel()
{
    m_timer.stop();
    if (!m_stopped) {
        m_stopped = true;
        zmsg::post<ZMsg::StopDownload>(nullptr);
    }
    done(ZFrameDialog::No);
}

void ZUpdateWidget::updateProgress()
{
    const QPair<int, int> progress = ZUpdateManager::instance()->progress();
    if (progress.first == ZUpdateManager::Failed) {
        m_timer.stop();
        m_label->setText(tr("升级失败，请检测网络是否正常，然后重试！"));
        return;
    }
    if (progress.second >= 100) {
        Cancel();
        return;
    }
    m_bar->setValue(qBound(0, progress.second, 100));
}
