#include "surfaces/kiosk/zmediaclickplaypage.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "model/show/zaudiomixermanager.h"
#include "base/toolkit/uilib/zavplayerwidget.h"
#include "surfaces/kiosk/zclickplaypassworddlg.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/kiosk/zdemandsettingdlg.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {
const char kDefaultPicture[] = ":/display/Resources/display/img_default.png";
const char kFailPicture[] = ":/display/Resources/display/icon_failimg.png";
const char kBuiltInBackground[] = "QFrame#kFrame{border-image: url(:/display/Resources/display/bg_list.png)}";
const char kOuterBackground[] = "QFrame#BKFrame{border-image: url(:/display/Resources/display/bg_list.png)}";

QImage defaultPicture()
{
    static const QImage picture(QString::fromLatin1(kDefaultPicture));
    return picture;
}

QFrame *panelFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}
} // namespace

ZClickPlayItemWidget::ZClickPlayItemWidget(ZDemandFiles files, int intervalMs, QWidget *parent) : QLabel(parent)
{
    setStyleSheet(QStringLiteral("background-color : green;"));
    // The grid shares the page evenly: a shown picture must not ask for its own size
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMinimumSize(1, 1);
    rotationTimer = new QTimer(this);
    rotationTimer->setInterval(intervalMs);
    for (const ZDemandFile &file : files.files) {
        QImage picture = defaultPicture();
        if (!file.thumbPath.isEmpty()) {
            picture = ZDemandSettingDlg::readCover(file.thumbPath);
            if (picture.isNull())
                picture = QImage(QLatin1String(kFailPicture));
        }
        thumbnails.append(picture);
        mediaPaths.append(file.mediaPath);
    }
    showCurrent();
    // A stay time of 0 would turn the covers whenever the loop is idle: such cells stay still
    if (!thumbnails.isEmpty() && intervalMs > 0) {
        connect(rotationTimer, &QTimer::timeout, this, &ZClickPlayItemWidget::showNextThumbnail);
        rotationTimer->start();
    }
}

QString ZClickPlayItemWidget::currentMediaPath() const
{
    return mediaPaths.value(currentIndex);
}

void ZClickPlayItemWidget::showNextThumbnail()
{
    if (thumbnails.isEmpty())
        return;
    currentIndex = (currentIndex + 1) % thumbnails.size();
    showCurrent();
}

void ZClickPlayItemWidget::showCurrent()
{
    const QImage picture = thumbnails.isEmpty() ? defaultPicture() : thumbnails.value(currentIndex);
    if (picture.isNull() || width() <= 0 || height() <= 0) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(QPixmap::fromImage(picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void ZClickPlayItemWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit mouseClicked();
    QLabel::mousePressEvent(event);
}

void ZClickPlayItemWidget::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showCurrent();
}

ZMediaClickPlayPage::ZMediaClickPlayPage(QWidget *parent) : QWidget(parent, Qt::WindowFlags())
{
    hide();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZMediaClickPlayPage"));
    resize(860, 471);
    setWindowTitle(QStringLiteral("ZMediaClickPlayPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(11, 11, 11, 11);
    bkFrame = panelFrame("BKFrame", this);
    outer->addWidget(bkFrame);
    auto *bkLayout = new QVBoxLayout(bkFrame);
    bkLayout->setObjectName(QStringLiteral("verticalLayout"));
    bkLayout->setSpacing(0);
    bkLayout->setContentsMargins(11, 11, 11, 11);
    kFrame = panelFrame("kFrame", bkFrame);
    bkLayout->addWidget(kFrame);
    kLayout = new QVBoxLayout(kFrame);
    kLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    kLayout->setSpacing(0);
    frameMediaPlay = panelFrame("frameMediaPlay", kFrame);
    kLayout->addWidget(frameMediaPlay);
    kFrame->setStyleSheet(QLatin1String(kBuiltInBackground));
    grid = new QGridLayout(frameMediaPlay);
    grid->setSpacing(0);

    player = new ZUILIB::ZAVPlayerWidget(this);
    player->stopPlay();
    player->setFixedSize(size());
    player->setBackCallback([this] { onPlayerBack(); });
    player->hide();

    init();

    manageButton = new ZUILIB::ZToolButton(this);
    manageButton->setObjectName(QStringLiteral("manageButton"));
    manageButton->setFixedSize(50, 50);
    ZUILIB::setButtonImageFile(manageButton, QStringLiteral(":/display/Resources/display/btn_manage_dis_nor_hot_pre.png"));
    shiftButton = new ZUILIB::ZToolButton(this);
    shiftButton->setObjectName(QStringLiteral("shiftButton"));
    shiftButton->setFixedSize(50, 50);
    ZUILIB::setButtonImageFile(shiftButton, QStringLiteral(":/display/Resources/display/btn_shift_dis_nor_hot_pre.png"));
    connect(manageButton, &QPushButton::clicked, this, &ZMediaClickPlayPage::onManageClicked);
    connect(shiftButton, &QPushButton::clicked, this, &ZMediaClickPlayPage::onShiftClicked);
    const int w = width();
    const int h = height();
    manageButton->move(w - w / 20, h - h / 10);
    shiftButton->move(w - w / 20, h - (h / 30) * 4);

    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::SettingsChanged, ZMsg::ShowClickPlay, ZMsg::HostSyncBegin, ZMsg::ProjectLoading})
        messages->subscribe(this, id);
}

ZMediaClickPlayPage::~ZMediaClickPlayPage()
{
    clear();
    delete player;
    player = nullptr;
}

bool ZMediaClickPlayPage::isDisplayVariant()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
}

void ZMediaClickPlayPage::init()
{
    const ZDemandData data = ZDemandSettingDlg::loadConfig();
    kLayout->setContentsMargins(data.marginLeft, data.marginTop, data.marginRight, data.marginBottom);
    if (!data.bgImg.isEmpty()) {
        QString path = data.bgImg;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        path.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        kFrame->setStyleSheet(QStringLiteral("QFrame#kFrame{border-image:url(\"%1\")}").arg(path));
    } else {
        kFrame->setStyleSheet(QLatin1String(kBuiltInBackground));
    }
    bkFrame->setStyleSheet(QLatin1String(kOuterBackground));
    clear();
    // The stores may hold anything: the grid is held to what the dialog offers
    const int rows = qBound(0, data.layoutRow, ZDemandData::kMaxGrid);
    const int cols = qBound(0, data.layoutCol, ZDemandData::kMaxGrid);
    const int interval = qBound(0, data.stayTime, ZDemandData::kMaxValue) * 1000;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto *item = new ZClickPlayItemWidget(data.cells.value(ZDemandData::cellKey(r, c)), interval, this);
            grid->addWidget(item, r, c);
            connect(item, &ZClickPlayItemWidget::mouseClicked, this, [this, item] { onItemClicked(item); });
        }
    }
}

void ZMediaClickPlayPage::clear()
{
    for (ZClickPlayItemWidget *item : frameMediaPlay->findChildren<ZClickPlayItemWidget *>()) {
        grid->removeWidget(item);
        item->hide();
        item->disconnect(this);
        item->deleteLater();
    }
}

QList<ZClickPlayItemWidget *> ZMediaClickPlayPage::cells() const
{
    QList<ZClickPlayItemWidget *> result;
    for (int i = 0; i < grid->count(); ++i) {
        if (auto *item = qobject_cast<ZClickPlayItemWidget *>(grid->itemAt(i)->widget()))
            result.append(item);
    }
    return result;
}

void ZMediaClickPlayPage::updateAudioSet()
{
    if (!isDisplayVariant())
        return;
    const bool mute = ZConfiger::instance()->getConfigBool(QStringLiteral("Mute"));
    ZAudioMixerManager::instance()->applyMute(isVisible() ? true : mute);
}

void ZMediaClickPlayPage::updateBtnPosition()
{
    const int w = width();
    const int h = height();
    manageButton->move(w - w / 20, h - h / 10);
    shiftButton->move(w - w / 20, h - (h / 10) * 2);
}

void ZMediaClickPlayPage::onItemClicked(ZClickPlayItemWidget *item)
{
    const QString path = item->currentMediaPath();
    if (path.isEmpty())
        return;
    manageButton->hide();
    shiftButton->hide();
    // Shown first: the engine draws into the renderer at the size it has when play starts
    player->show();
    player->raise();
    player->play(path);
}

void ZMediaClickPlayPage::onPlayerBack()
{
    manageButton->show();
    shiftButton->show();
    show();
    player->stopPlay();
    player->hide();
}

void ZMediaClickPlayPage::onManageClicked()
{
    const ZDemandData data = ZDemandSettingDlg::loadConfig();
    if (data.mgrPwd.isEmpty()) {
        hide();
        emit managerEntered();
        return;
    }
    auto *panel = new ZClickPlayPassWordDlg(bkFrame);
    for (QWidget *watched : {static_cast<QWidget *>(bkFrame), static_cast<QWidget *>(this), static_cast<QWidget *>(kFrame),
                             static_cast<QWidget *>(frameMediaPlay)})
        watched->installEventFilter(panel);
    panel->setFixedSize(480, 140);
    panel->move((width() - 480) / 2, (height() - 140) / 2);
    connect(panel, &ZClickPlayPassWordDlg::passwordCorrect, this, &ZMediaClickPlayPage::onPasswordCorrect);
    prompt = panel;
    panel->show();
    panel->raise();
    panel->lineEdit->setFocus();
}

void ZMediaClickPlayPage::onPasswordCorrect()
{
    if (prompt)
        prompt->deleteLater();
    hide();
    emit managerEntered();
}

void ZMediaClickPlayPage::onShiftClicked()
{
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")))
        return;
    hide();
    ZShortCutManager::instance()->activate(QStringLiteral("Alt+9"));
}

void ZMediaClickPlayPage::stopAndHide()
{
    player->stopPlay();
    player->hide();
    hide();
}

void ZMediaClickPlayPage::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::SettingsChanged: {
        const auto keys = zmsg::read<ZMsg::SettingsChanged>(event);
        if (!keys || !keys->contains(QStringLiteral("OutputTop")))
            break;
        if (ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")) && !isHidden()) {
            player->stopPlay();
            player->hide();
            hide();
        }
        updateAudioSet();
        break;
    }
    case ZMsg::ShowClickPlay:
        if (!isHidden())
            break;
        if (ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")))
            ZShortCutManager::instance()->activate(QStringLiteral("Alt+9"));
        show();
        break;
    case ZMsg::HostSyncBegin:
    case ZMsg::ProjectLoading:
        stopAndHide();
        updateAudioSet();
        break;
    default:
        QWidget::customEvent(event);
        break;
    }
}

void ZMediaClickPlayPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    player->setFixedSize(w, h);
    if (manageButton) {
        manageButton->move(w - w / 20, h - ((h / 10) * 3) / 2);
        shiftButton->move(w - w / 20, h - (h / 10) * 2);
    }
}

void ZMediaClickPlayPage::showEvent(QShowEvent *event)
{
    if (isDisplayVariant()) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_VisibleClickPlayPage"), true);
        updateAudioSet();
        player->hide();
    }
    manageButton->show();
    shiftButton->show();
    manageButton->raise();
    shiftButton->raise();
    QWidget::showEvent(event);
}

void ZMediaClickPlayPage::hideEvent(QHideEvent *event)
{
    if (isDisplayVariant()) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_VisibleClickPlayPage"), false);
        updateAudioSet();
    }
    manageButton->hide();
    shiftButton->hide();
    QWidget::hideEvent(event);
}
