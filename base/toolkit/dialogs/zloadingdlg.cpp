#include "base/toolkit/dialogs/zloadingdlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QSpacerItem>

ZLoadingDlg::ZLoadingDlg(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZLoadingDlg"));
    resize(915, 573);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addItem(new QSpacerItem(20, 194, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumSize(300, 100);
    frame->setMaximumSize(300, 150);
    frame->setStyleSheet(QStringLiteral("QFrame#frame{background-color: rgb(0, 0, 0); border: 2px solid #2687fe;}"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    grid->addWidget(frame, 2, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    grid->addItem(new QSpacerItem(20, 193, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);

    auto *inner = new QGridLayout(frame);
    inner->setObjectName(QStringLiteral("gridLayout_2"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0, 1, 3);
    inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    ui.labelGif = new QLabel(frame);
    ui.labelGif->setObjectName(QStringLiteral("labelGif"));
    ui.labelGif->setFixedSize(80, 21);
    inner->addWidget(ui.labelGif, 1, 1);
    inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    ui.label = new QLabel(frame);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.label->setFixedHeight(50);
    ui.label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui.label->setStyleSheet(QStringLiteral("background: transparent; font: 75 16px \"微软雅黑\"; color: rgb(255, 255, 255);"));
    ui.label->setAlignment(Qt::AlignCenter);
    ui.label->setText(tr("工程文件加载中..."));
    inner->addWidget(ui.label, 2, 0, 1, 3);
    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 0, 1, 3);

    setAutoFillBackground(false);
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    movie = new QMovie(QStringLiteral(":/dialog/Resources/dialog/loading.gif"));
    ui.labelGif->setMovie(movie);
    movie->start();
}

ZLoadingDlg::~ZLoadingDlg()
{
    delete movie;
}

void ZLoadingDlg::setText(const QString &text)
{
    ui.label->setText(text);
}

QString ZLoadingDlg::text() const
{
    return ui.label->text();
}

void ZLoadingDlg::showOverMainWindow()
{
    if (movie->state() == QMovie::Paused)
        movie->setPaused(false);
    else
        movie->start();
    if (QWidget *owner = parentWidget())
        setGeometry(owner->window()->geometry());
    show();
}

void ZLoadingDlg::hideOverlay()
{
    hide();
    movie->setPaused(true);
}

void ZLoadingDlg::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, overlayAlpha));
}
