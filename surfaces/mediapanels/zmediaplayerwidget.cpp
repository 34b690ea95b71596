#include "surfaces/mediapanels/zmediaplayerwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QWindow>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/playback/ibaseplayer.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zstagemanager.h"
#include "model/media/zimagemediaitem.h"
#include "base/toolkit/widgets/zlineedit.h"
#include "surfaces/shell/widgets/zmaskwindget.h"
#include "surfaces/mediapanels/zmediaplayarea.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficemedia.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "base/toolkit/widgets/zplayprogressbar.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/widgets/ztextticker.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"
#include "base/core/zutility.h"
#include "base/core/zmessages.h"
#include "actions/user/zpreplanflows.h"
#include "model/media/zmediatypes.h"

namespace playertile {
constexpr int PrePlanType = MT_PrePlan;
constexpr int EffectGroupType = MT_Effect;
constexpr int WebPageType = MT_WebPage;
constexpr int PictureType = MT_Picture;
constexpr int PlaylistType = MT_Playlist;
constexpr int SubProgramType = MT_SubProgram;
constexpr int StateInitialising = 2;
constexpr int StateFailed = 4;
constexpr int SourceMissing = 6;
constexpr int SourcePresent = 7;
const char *const Res = ":/mediaitem/Resources/mediaItem/";
const char *const WhiteText = "color:white;background:transparent;";
const char *const RedText = "color:red;background:transparent;";
const char *const OptimisedText = "color:#8befdb;background:transparent;";

QString res(const char *name)
{
    return QString::fromLatin1(Res) + QString::fromLatin1(name);
}
} // namespace playertile

ZMediaPlayerWidget::ZMediaPlayerWidget(ZMediaNode *node, ZMediaContainerBase *container, QWidget *parent)
    : ZMediaDisplayWidget(container, parent)
{
    Q_UNUSED(node)
    setAutoDelete(false);
    buildForm();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::StrongFocus);
    ZMsgEngine::instance()->subscribe(this, ZMsg::OpenTile);
}

ZMediaPlayerWidget::~ZMediaPlayerWidget()
{
    if (m_player) {
        if (m_open)
            m_player->Close();
        m_player->Release();
        m_player = nullptr;
    }
    delete m_loadingMovie;
}

void ZMediaPlayerWidget::buildForm()
{
    using namespace playertile;
    setObjectName(QStringLiteral("ZFilePlayerWidget"));
    resize(441, 186);
    setStyleSheet(QStringLiteral("QWidget#ZFilePlayerWidget{background:rgb(56, 74, 90);}"));
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_3"));
    outer->setSpacing(0);
    outer->setContentsMargins(2, 2, 2, 2);
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    outer->addLayout(column);

    m_playArea = new ZMediaPlayArea(this);
    m_playArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(m_playArea);

    m_strip = new QFrame(this);
    m_strip->setObjectName(QStringLiteral("frame_2"));
    m_strip->setFixedHeight(41);
    m_strip->setStyleSheet(QStringLiteral("QFrame#frame_2{background:#1d1d1d;}"));
    column->addWidget(m_strip);
    auto *rows = new QVBoxLayout(m_strip);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);

    auto *playRow = m_playRow = new QFrame(m_strip);
    playRow->setObjectName(QStringLiteral("frame_playctrl"));
    playRow->setStyleSheet(QStringLiteral("background:transparent;"));
    auto *playBox = m_playBox = new QHBoxLayout(playRow);
    playBox->setSpacing(10);
    playBox->setContentsMargins(9, 1, 9, 0);
    auto button = [this](QWidget *parent, const char *name, int w, int h) {
        auto *b = new ZUILIB::ZToolButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        if (w > 0)
            b->setFixedSize(w, h);
        return b;
    };
    auto *btnPlay = button(playRow, "btnPlay", 12, 14);
    auto *btnStop = button(playRow, "btnStop", 14, 14);
    m_progress = new ZPlayProgressBar(playRow);
    m_progress->setObjectName(QStringLiteral("progressbar"));
    m_progress->setFixedHeight(15);
    m_progress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_progress->setStyleSheet(QStringLiteral("background:rgba(0, 0, 0, 0);"));
    auto *btnVolume = button(playRow, "btnVolume", 14, 13);
    playBox->addWidget(btnPlay);
    playBox->addWidget(btnStop);
    playBox->addWidget(m_progress);
    playBox->addWidget(btnVolume);
    rows->addWidget(playRow);

    m_infoRow = new QFrame(m_strip);
    m_infoRow->setObjectName(QStringLiteral("frame_info"));
    m_infoRow->setStyleSheet(QStringLiteral("background:transparent;"));
    m_infoRow->setMinimumHeight(20);
    auto *info = m_infoBox = new QHBoxLayout(m_infoRow);
    info->setSpacing(6);
    info->setContentsMargins(8, 0, 9, 0);
    m_labelType = new QLabel(m_infoRow);
    m_labelType->setObjectName(QStringLiteral("label_type"));
    m_labelType->setFixedSize(20, 20);
    m_ticker = new ZTextTicker(m_infoRow);
    m_ticker->setObjectName(QStringLiteral("label_filename_2"));
    m_ticker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ticker->setElidedText(tr("正在加载..."));
    m_nameEdit = new ZLineEdit(m_infoRow);
    m_nameEdit->setObjectName(QStringLiteral("lineEditName"));
    m_nameEdit->hide();
    m_labelDuration = new QLabel(QStringLiteral("00:00:00"), m_infoRow);
    m_labelDuration->setObjectName(QStringLiteral("label_duration"));
    m_labelDuration->setFixedWidth(qMax(60, m_labelDuration->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 4));
    m_labelDuration->setAlignment(Qt::AlignCenter);
    auto *btnFavourite = button(m_infoRow, "btnFavourite", 13, 12);
    auto *btnEdit = button(m_infoRow, "btnEdit", 12, 12);
    auto *btnProgPush = button(m_infoRow, "btnProgPush", 16, 16);
    m_labelLoading = new QLabel(m_infoRow);
    m_labelLoading->setObjectName(QStringLiteral("label_loadingState"));
    m_labelLoading->setFixedSize(18, 18);
    m_labelProg = new QLabel(m_infoRow);
    m_labelProg->setObjectName(QStringLiteral("label"));
    m_labelProg->setFixedSize(13, 12);
    m_labelProg->setStyleSheet(QStringLiteral("color:#969AA6;background:transparent;"));
    auto *btnInsert = button(m_infoRow, "btnInsert", 16, 16);
    m_btnInsert = btnInsert;
    auto *btnDelete = button(m_infoRow, "btnDelete", 16, 16);
    m_labelKV = new QLabel(m_infoRow);
    m_labelKV->setObjectName(QStringLiteral("label_KV"));
    m_labelKV->setMinimumSize(22, 16);
    for (QWidget *w : std::initializer_list<QWidget *>{m_labelType, m_ticker, m_nameEdit, m_labelDuration, btnFavourite,
                                                       btnEdit, btnProgPush, m_labelLoading, m_labelProg, btnInsert,
                                                       btnDelete, m_labelKV})
        info->addWidget(w);
    rows->addWidget(m_infoRow);

    ZUILIB::setButtonImageFile(btnPlay, res("btn_tianjiasucai_MV_bofang_dis_nor_hot_press.png"));
    ZUILIB::setButtonImageFile(btnStop, res("icon_fanhuiqishi_dis_nor_hot_pre.png"));
    ZUILIB::setButtonImageFile(btnVolume, res("btn_jingying_dis_nor_hot_press.png"));
    ZUILIB::setButtonImageFile(btnFavourite, res("btn_tianjiasucai_kongxinaixin_dis_nor_hot_press.png"));
    btnFavourite->hide();
    ZUILIB::setButtonImageFile(btnDelete, res("btn_tianjiasucai_delete_dis_nor_hot_press.png"));
    ZUILIB::setButtonImageFile(btnEdit, res("btn_bianji_dis_nor_hot_press.png"));
    ZUILIB::setCheckedImageFiles(btnProgPush, res("btn_tuishang_dis_nor_hot_press.png"),
                                 res("btn_tuixia_dis_nor_hot_press.png"));
    ZUILIB::setButtonImageFile(btnInsert, QStringLiteral(":/timeline/Resources/timeline/btn_chabo_dis_nor_hot_pre.png"));

    m_btnPrevPage = new ZUILIB::ZToolButton(this);
    m_btnPrevPage->setObjectName(QStringLiteral("btnPrevPage"));
    m_btnPrevPage->setFixedSize(40, 40);
    m_btnPrevPage->setToolTip(tr("上一页"));
    ZUILIB::setButtonImageFile(m_btnPrevPage, res("prevPage.png"));
    m_btnNextPage = new ZUILIB::ZToolButton(this);
    m_btnNextPage->setObjectName(QStringLiteral("btnNextPage"));
    m_btnNextPage->setFixedSize(40, 40);
    m_btnNextPage->setToolTip(tr("下一页"));
    ZUILIB::setButtonImageFile(m_btnNextPage, res("nextPage.png"));
    m_btnPlayPrePlan = new ZUILIB::ZToolButton(this);
    m_btnPlayPrePlan->setObjectName(QStringLiteral("btnPlayPrePlan"));
    m_btnPlayPrePlan->setFixedSize(38, 38);
    m_btnPlayPrePlan->setToolTip(tr("播放预案"));
    ZUILIB::setButtonImageFile(m_btnPlayPrePlan, res("PreplanPlay_dis_nor_hot_press.png"));
    m_btnPrevPage->hide();
    m_btnNextPage->hide();
    m_btnPlayPrePlan->hide();

    // Progress bar: the preview is its position; seeking by mouse opens the preview
    m_progress->setPositionGetter(
        [](void *context) -> qint64 { return static_cast<ZMediaPlayerWidget *>(context)->previewPosition(); }, this);
    m_progress->setTimeVisible(false);
    m_progress->stopTimer();
    m_progress->installEventFilter(this);
    m_playArea->installEventFilter(this);
    installEventFilter(this);
    m_btnPlayPrePlan->installEventFilter(this);
    btnInsert->installEventFilter(this);

    connect(m_nameEdit, &QLineEdit::editingFinished, this, &ZMediaPlayerWidget::onNameEditFinished);
    connect(btnInsert, &QPushButton::clicked, this, [this] {
        auto *preplan = qobject_cast<ZPrePlanMediaItem *>(mediaNode());
        const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
        ZStageItem *stage = ZStageManager::instance()->findStage(
            real ? QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}")
                 : QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}"));
        if (preplan && stage)
            ZPrePlanFlows::openPrePlan(preplan, stage, 1, false);
    });
    connect(btnPlay, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_Play);
    connect(btnStop, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_Stop);
    connect(btnVolume, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_Mute);
    connect(btnDelete, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_Delete, Qt::QueuedConnection);
    connect(btnFavourite, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_Favourite);
    connect(btnEdit, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_Edit);
    connect(btnEdit, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_EditSubProgram);
    // Checked (the pull picture) while the sub-program is pushed
    btnProgPush->setCheckable(true);
    btnProgPush->setToolTip(tr("调用"));
    connect(btnProgPush, &QPushButton::clicked, this, [this](bool checked) {
        if (checked)
            onBtnClicked_PushSubProgram();
        else
            onBtnClicked_PullSubProgram();
    });
    connect(m_btnPrevPage, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_PrevPage);
    connect(m_btnNextPage, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnClicked_NextPage);
    connect(m_btnPlayPrePlan, &QPushButton::clicked, this, &ZMediaPlayerWidget::onBtnPreplanPlay);
    connect(m_progress, &ZPlayProgressBar::seeked, this, &ZMediaPlayerWidget::onProgressSeeked);
}

QWidget *ZMediaPlayerWidget::part(const QString &name) const
{
    return findChild<QWidget *>(name);
}

QRect ZMediaPlayerWidget::globalRect(QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

int ZMediaPlayerWidget::partsOfType(int type, int createType, int dataType)
{
    using namespace playertile;
    if (type == PrePlanType)
        return PartName | ((createType & 0x3) ? PartKV : 0) | (dataType == 2 ? PartProgPush : 0);
    int mask = PartName;
    if (ZMediaKinds::has(type, ZMediaKindInfo::Document))
        mask |= PartPrevPage | PartNextPage;
    if (!ZMediaKinds::has(type, ZMediaKindInfo::NoDuration))
        mask |= PartDuration;
    if (ZMediaKinds::has(type, ZMediaKindInfo::LibraryEdit))
        mask |= PartEdit;
    if (type == SubProgramType)
        mask |= 0x40f;
    if (!ZMediaKinds::has(type, ZMediaKindInfo::Undeletable))
        mask |= PartDelete;
    if (type == MT_Video || type == MT_Audio)
        mask |= 0xf;
    return mask;
}

bool ZMediaPlayerWidget::setMediaNode(ZMediaNode *node)
{
    if (!node || !ZSafeObjectRegistry::instance()->contains(node->guid()))
        return false;
    auto *item = qobject_cast<ZMediaItemBase *>(node);
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(node);
    m_playArea->setMediaItem(item);
    const auto unique = Qt::UniqueConnection;
    if (preplan)
        connect(preplan, &ZPrePlanMediaItem::endModeLogoChanged, m_playArea, QOverload<>::of(&QWidget::update), unique);
    m_bound = node;
    if (preplan) {
        if (!m_mask) {
            m_mask = new ZMaskWindget(this);
            m_mask->setGeometry(rect());
            m_mask->setVisible(false);
        }
        connect(preplan, &ZPrePlanMediaItem::cacheStateChanged, this, &ZMediaPlayerWidget::onLoadingStateChanged, unique);
        connect(preplan, &ZPrePlanMediaItem::usingStateChanged, this, &ZMediaPlayerWidget::onPreplanStateChange, unique);
        connect(preplan, &ZPrePlanMediaItem::audioDisabledStateChange, this,
                &ZMediaPlayerWidget::onPreplanAudioDisabledChange, unique);
        connect(preplan, &ZPrePlanMediaItem::usedChanged, this, &ZMediaPlayerWidget::onPreplanUsedChanged, unique);
        setIndexNumber(m_number);
    } else if (item) {
        computeQuad(false);
    }
    if (item)
        connect(item, &ZMediaItemBase::pitureOptChangeSignal, this, &ZMediaPlayerWidget::onPictureOptChange, unique);
    const bool bound = ZMediaDisplayWidget::setMediaNode(node);
    updateControls();
    onKvShortCutChanged();
    update();
    m_playArea->update();
    return bound;
}

void ZMediaPlayerWidget::unbind()
{
    if (ZMediaNode *old = m_bound.data())
        disconnect(old, nullptr, m_playArea, nullptr);
    m_bound = nullptr;
    m_playArea->setMediaItem(nullptr);
    m_number = 0;
    m_leftPressed = false;
    if (m_mask)
        m_mask->setVisible(false);
    if (m_loadingMovie)
        m_loadingMovie->stop();
    m_playArea->loadingLabel()->hide();
    m_playArea->cacheIndicator()->hide();
    m_labelLoading->clear();
    m_labelKV->clear();
    m_labelKV->setProperty("kvPicture", QString());
    // The number badge's form back to the type icon's
    setStyleIfChanged(m_labelType, QString());
    m_labelType->clear();
    m_labelType->setFixedSize(20, 20);
    if (auto *box = qobject_cast<QHBoxLayout *>(m_infoRow->layout()))
        box->setContentsMargins(8, 0, 9, 0);
    if (m_favourite) {
        m_favourite = false;
        if (auto *button = qobject_cast<ZUILIB::ZToolButton *>(part(QStringLiteral("btnFavourite"))))
            ZUILIB::setButtonImageFile(button, playertile::res("btn_tianjiasucai_kongxinaixin_dis_nor_hot_press.png"));
    }
    m_ticker->setScrolling(false);
    m_ticker->setElidedText(QString());
    releaseNode();
    update();
}

void ZMediaPlayerWidget::hold(bool on)
{
    m_holds += on ? 1 : -1;
    if (m_holds > 0)
        return;
    m_holds = 0;
    if (auto *grid = qobject_cast<ZMediaPlayContainer *>(container())) {
        QPointer<ZMediaPlayContainer> guard(grid);
        QTimer::singleShot(0, grid, [guard] {
            if (guard)
                guard->placeTiles();
        });
    }
}

void ZMediaPlayerWidget::runMenuEntry(const std::function<void()> &run)
{
    QPointer<ZMediaPlayerWidget> self(this);
    hold(true);
    run();
    if (self)
        hold(false);
}

void ZMediaPlayerWidget::onPreplanUsedChanged(bool)
{
    setIndexNumber(m_number);
}

void ZMediaPlayerWidget::showEvent(QShowEvent *event)
{
    ZMediaDisplayWidget::showEvent(event);
    // The play area's native window makes the tile native too; an X window that is transparent for
    // input hides its child windows from the pointer as well, so the tile's window takes input
    // (the tile's widget stays transparent for Qt's own routing)
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowTransparentForInput, false);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (mediaNode())
        setMediaNode(mediaNode());
}

void ZMediaPlayerWidget::updateControls()
{
    using namespace playertile;
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    const int type = item->mediaType();
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item);
    if (preplan && !m_loadingMovie)
        m_loadingMovie = new QMovie(res("icon_load.gif"));
    applyVisibleParts(partsOfType(type, preplan ? preplan->createType() : 0, preplan ? preplan->dataType() : 0));
    syncSubProgramButton();
    // A kind's large picture (a tool's tile picture) scaled into the 20 x 20 type label, not cut
    const auto typeIcon = [](const QPixmap &picture) {
        return picture.width() > 20 || picture.height() > 20
                   ? picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   : picture;
    };
    if (type == WebPageType)
        m_labelType->setPixmap(typeIcon(item->icon()));
    else if (!preplan)
        m_labelType->setPixmap(typeIcon(QPixmap(item->iconPath())));
    refreshName();
    if (type == MT_Video || type == MT_Audio || type == PlaylistType) {
        m_labelDuration->setText(formatDurationMs(item->duration()));
        m_progress->setPlayDuration(item->duration());
    }
    if (type == EffectGroupType)
        m_ticker->setAlignment(Qt::AlignCenter);
    refreshState();
    auto *image = qobject_cast<ZImageMediaItem *>(item);
    if (type == PictureType && image && image->sourceState() == SourcePresent) {
        if (image->isPictureOpt())
            setTickerStyle(QString::fromLatin1(OptimisedText));
        else
            setTickerStyle(QString::fromLatin1(image->initState() == StateFailed ? RedText : WhiteText));
    }
}

void ZMediaPlayerWidget::applyVisibleParts(int mask)
{
    m_visibleParts = mask;
    const bool effect = mediaItem() && mediaItem()->mediaType() == playertile::EffectGroupType;
    part(QStringLiteral("btnStop"))->setVisible((mask & PartStop) && !m_prePlanPanelMode);
    m_progress->setVisible((mask & PartProgress) && !m_prePlanPanelMode);
    m_ticker->setVisible((mask & PartName) && !m_renaming);
    // A pre-plan's label holds its number, which stays however narrow the tile
    const bool preplan = qobject_cast<ZPrePlanMediaItem *>(mediaNode());
    m_labelType->setVisible((mask & PartName) && !effect && (!m_noTypeIcon || preplan));
    m_labelDuration->setVisible(mask & PartDuration);
    placeStripRows();
    part(QStringLiteral("btnDelete"))->setVisible(mask & PartDelete);
    part(QStringLiteral("btnEdit"))->setVisible(mask & PartEdit);
    m_btnPrevPage->setVisible(mask & PartPrevPage);
    m_btnNextPage->setVisible(mask & PartNextPage);
    part(QStringLiteral("btnProgPush"))->setVisible(mask & PartProgPush);
    m_labelProg->setVisible(mask & PartProgPush);
    m_labelLoading->setVisible(mask & PartLoadingState);
    m_labelKV->setVisible(mask & PartKV);
    part(QStringLiteral("btnInsert"))->setVisible(mask & PartInsert);
    part(QStringLiteral("btnPlay"))->hide();
    part(QStringLiteral("btnVolume"))->hide();
    m_btnPlayPrePlan->hide();
    placeOverlayButtons();
}

void ZMediaPlayerWidget::setPrePlanPanelMode(bool on)
{
    m_prePlanPanelMode = on;
    placeStripRows();
}

void ZMediaPlayerWidget::placeStripRows()
{
    // In the panel's mode the strip is the info row alone, unless the tile is compact: then the
    // time stands in the upper row, where the progress would be
    const bool timeAbove = m_compact && (m_visibleParts & PartDuration);
    m_strip->setFixedHeight(m_prePlanPanelMode && !timeAbove ? m_infoRow->minimumHeight() + 10 : 41);
}

void ZMediaPlayerWidget::setStyleIfChanged(QWidget *widget, const QString &style)
{
    if (widget->styleSheet() != style)
        widget->setStyleSheet(style);
}

void ZMediaPlayerWidget::setTickerStyle(const QString &style)
{
    setStyleIfChanged(m_ticker, style);
}

bool ZMediaPlayerWidget::isBroken() const
{
    using namespace playertile;
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return false;
    auto broken = [](ZMediaItemBase *media) {
        return media && (media->sourceState() == SourceMissing || media->initState() == StateFailed ||
                         media->initState() == 1);
    };
    if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item)) {
        ZMediaManager *manager = ZMediaManager::instance();
        for (const auto &file : preplan->fileInfos()) {
            if (file && broken(manager->findItem(file->resourceid)))
                return true;
        }
        return false;
    }
    return broken(item);
}

void ZMediaPlayerWidget::refreshState()
{
    using namespace playertile;
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    if (isBroken()) {
        setTickerStyle(QString::fromLatin1(RedText));
        setStyleIfChanged(m_labelDuration, QString::fromLatin1(RedText));
    } else {
        setTickerStyle(QString::fromLatin1(WhiteText));
        setStyleIfChanged(m_labelDuration, QString::fromLatin1(WhiteText));
        auto *image = qobject_cast<ZImageMediaItem *>(item);
        if (image && image->isPictureOpt())
            setTickerStyle(QString::fromLatin1(OptimisedText));
    }
    m_progress->setPlayDuration(item->duration());
    m_labelDuration->setText(formatDurationMs(item->duration()));
    m_playArea->update();
}

void ZMediaPlayerWidget::onMediaStateChanged()
{
    refreshState();
}

void ZMediaPlayerWidget::onItemThumbChanged()
{
    refreshState();
    update();
    m_playArea->update();
}

void ZMediaPlayerWidget::onPictureOptChange(bool on)
{
    using namespace playertile;
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    if (on) {
        setTickerStyle(QString::fromLatin1(OptimisedText));
        return;
    }
    if (item->sourceState() == SourcePresent)
        setTickerStyle(QString::fromLatin1(WhiteText));
    if (item->initState() == StateFailed)
        setTickerStyle(QString::fromLatin1(RedText));
}

void ZMediaPlayerWidget::refreshName()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    m_ticker->setElidedText(item->name().trimmed());
    m_ticker->setToolTip(item->name());
}

void ZMediaPlayerWidget::setIndexNumber(int number)
{
    m_number = number;
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(mediaNode());
    const int digits = number <= 9 ? 0 : (number <= 99 ? 1 : 2);
    static const char *const loaded[] = {"bg_loadone.png", "bg_loadtwo.png", "bg_loadthree.png"};
    static const char *const over[] = {"bg_overone.png", "bg_overtwo.png", "bg_overthree.png"};
    static const char *const normal[] = {"bg_norone.png", "bg_nortwo.png", "bg_northree.png"};
    static const int widths[] = {23, 31, 40};
    const char *picture = normal[digits];
    QString colour = QStringLiteral("rgba(238,238,238,255)");
    if (preplan && preplan->cacheState() == 3) {
        picture = loaded[digits];
        colour = QStringLiteral("rgba(6,82,62,255)");
    } else if (preplan && preplan->used() && preplan->createType() == 0) {
        picture = over[digits];
    }
    m_labelType->setText(QString::number(number));
    m_labelType->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Restyled only on a change: every relayout numbers every pre-plan again
    setStyleIfChanged(m_labelType, QStringLiteral("background:transparent;image:url(%1);color:%2;")
                                       .arg(playertile::res(picture), colour));
    m_labelType->setMinimumSize(widths[digits], 16);
    m_labelType->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (auto *box = qobject_cast<QHBoxLayout *>(m_infoRow->layout()))
        box->setContentsMargins(0, 0, 9, 0);
}

QString ZMediaPlayerWidget::indexBadgePicture() const
{
    const QString style = m_labelType->styleSheet();
    const int from = style.indexOf(QLatin1String("image:url("));
    if (from < 0)
        return QString();
    const int start = from + 10;
    return style.mid(start, style.indexOf(QLatin1Char(')'), start) - start);
}

void ZMediaPlayerWidget::setMaskVisible(bool visible)
{
    if (m_mask)
        m_mask->setVisible(visible);
}

void ZMediaPlayerWidget::onKvShortCutChanged()
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(mediaNode());
    if (!preplan)
        return;
    static const char *const pictures[] = {":/control/Resources/control/icon_redzhukv.png",
                                           ":/control/Resources/control/icon_greenzhukv.png",
                                           ":/control/Resources/control/icon_yellowzhukv.png"};
    const int key = preplan->kvShortcut();
    if (key >= 0 && key <= 2) {
        setStyleIfChanged(m_labelKV, QStringLiteral("background:transparent;"));
        m_labelKV->setPixmap(QPixmap(QString::fromLatin1(pictures[key])));
        m_labelKV->setProperty("kvPicture", QString::fromLatin1(pictures[key]));
    } else {
        setStyleIfChanged(m_labelKV, QStringLiteral("background:transparent;"));
        m_labelKV->clear();
        m_labelKV->setProperty("kvPicture", QString());
    }
}

void ZMediaPlayerWidget::onLoadingStateChanged(int state)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(mediaNode());
    if (!preplan || state < 0)
        return;
    const bool autoTest = ZPrePlanCacher::instance()->autoCacheTest();
    QLabel *indicator = m_playArea->cacheIndicator();
    if (state == 0 || state == 1 || state == 4) {
        if (m_loadingMovie)
            m_loadingMovie->stop();
        m_playArea->loadingLabel()->hide();
        if (autoTest) {
            indicator->hide();
            if (state == 1) {
                m_playArea->setCacheIndicatorColor(Qt::green);
                indicator->show();
            }
        }
    } else if (state == 2) {
        if (m_loadingMovie) {
            m_playArea->loadingLabel()->setMovie(m_loadingMovie);
            m_loadingMovie->start();
        }
        m_playArea->loadingLabel()->show();
        if (autoTest)
            indicator->hide();
    } else if (state == 3) {
        m_playArea->loadingLabel()->hide();
        if (m_loadingMovie)
            m_loadingMovie->stop();
        m_labelLoading->setPixmap(QPixmap(playertile::res("icon_loadsuc.png")));
        if (autoTest) {
            m_playArea->setCacheIndicatorColor(Qt::red);
            indicator->show();
        }
    }
    setIndexNumber(m_number);
}

void ZMediaPlayerWidget::onPreplanStateChange()
{
    m_playArea->update();
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(mediaNode());
    m_ticker->setScrolling(preplan && (preplan->usingState() & 0x3));
    syncSubProgramButton();
}

void ZMediaPlayerWidget::onPreplanAudioDisabledChange()
{
    m_playArea->update();
}

void ZMediaPlayerWidget::enterEvent(QEvent *event)
{
    ZMediaDisplayWidget::enterEvent(event);
    if (qobject_cast<ZPrePlanMediaItem *>(mediaNode()))
        m_btnPlayPrePlan->show();
}

void ZMediaPlayerWidget::leaveEvent(QEvent *event)
{
    ZMediaDisplayWidget::leaveEvent(event);
    if (qobject_cast<ZPrePlanMediaItem *>(mediaNode()))
        m_btnPlayPrePlan->hide();
}

void ZMediaPlayerWidget::placeOverlayButtons()
{
    const QRect area = m_playArea->geometry();
    const int y = area.y() + (area.height() - m_btnPrevPage->height()) / 2;
    m_btnPrevPage->move(area.x() + 3, y);
    m_btnNextPage->move(area.x() + area.width() - m_btnNextPage->width(), y);
    m_btnPlayPrePlan->move(area.center() - QPoint(m_btnPlayPrePlan->width() / 2, m_btnPlayPrePlan->height() / 2));
    m_btnPrevPage->raise();
    m_btnNextPage->raise();
    m_btnPlayPrePlan->raise();
}

void ZMediaPlayerWidget::resizeEvent(QResizeEvent *event)
{
    ZMediaDisplayWidget::resizeEvent(event);
    if (m_mask)
        m_mask->setGeometry(rect());
    ZMediaItemBase *item = mediaItem();
    if (item && item->mediaType() == playertile::PlaylistType)
        return;
    setCompact(width() < CompactBelowWidth);
    const bool noTypeIcon = m_compact && width() < NoTypeIconBelowWidth;
    if (noTypeIcon != m_noTypeIcon) {
        m_noTypeIcon = noTypeIcon;
        applyVisibleParts(m_visibleParts);
    }
    refreshName();
    if (auto *l = layout())
        l->activate();
    placeOverlayButtons();
    computeQuad(true);
}

void ZMediaPlayerWidget::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    if (compact) {
        m_infoBox->removeWidget(m_labelDuration);
        m_playBox->addWidget(m_labelDuration, 0, Qt::AlignRight | Qt::AlignVCenter);
        // A smaller time beside the progress
        QFont small = font();
        small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.75));
        m_labelDuration->setFont(small);
        m_playBox->setContentsMargins(3, 1, 3, 0);
        m_playBox->setSpacing(4);
        m_infoBox->setContentsMargins(3, 0, 3, 0);
        m_infoBox->setSpacing(3);
    } else {
        m_playBox->removeWidget(m_labelDuration);
        // Back after the name and its field, where it stood
        m_infoBox->insertWidget(m_infoBox->indexOf(m_nameEdit) + 1, m_labelDuration);
        m_labelDuration->setFont(font());
        m_playBox->setContentsMargins(9, 1, 9, 0);
        m_playBox->setSpacing(10);
        m_infoBox->setContentsMargins(8, 0, 9, 0);
        m_infoBox->setSpacing(6);
    }
    // As wide as its text, at least the former 60 px beside the name
    const int text = m_labelDuration->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 4;
    m_labelDuration->setFixedWidth(compact ? text : qMax(60, text));
    m_labelDuration->setVisible(m_visibleParts & PartDuration);
    placeStripRows();
}

void ZMediaPlayerWidget::paintEvent(QPaintEvent *event)
{
    ZMediaDisplayWidget::paintEvent(event);
    if (!isSelected())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(38, 135, 254), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void ZMediaPlayerWidget::setSelected(bool selected)
{
    ZMediaDisplayWidget::setSelected(selected);
    update();
}

void ZMediaPlayerWidget::showShortCut(const QString &text)
{
    Q_UNUSED(text)
    m_playArea->update();
}

void ZMediaPlayerWidget::onBtnClicked_Delete()
{
    emit itemMouseReleaseSignal(false);
    ZMediaItemBase *item = mediaItem();
    if (!item) {
        if (auto *grid = qobject_cast<ZMediaPlayContainer *>(container()))
            grid->removeTile(this);
        return;
    }
    if (item->initState() == playertile::StateInitialising) {
        qDebug() << "Media is initializing, cann't delete!";
        return;
    }
    menuExec(ZMenuId::DeleteMedia);
}

void ZMediaPlayerWidget::onBtnClicked_Edit()
{
    emit itemMousePresseSignal();
    menuExec(ZMenuId::MediaSettings);
}

void ZMediaPlayerWidget::onBtnClicked_Favourite()
{
    emit itemMousePresseSignal();
    m_favourite = !m_favourite;
    if (auto *button = qobject_cast<ZUILIB::ZToolButton *>(part(QStringLiteral("btnFavourite"))))
        ZUILIB::setButtonImageFile(button, playertile::res(m_favourite ? "btn_tianjiasucai_shixinaixin_dis_nor_hot_press.png"
                                                                    : "btn_tianjiasucai_kongxinaixin_dis_nor_hot_press.png"));
}

void ZMediaPlayerWidget::officeStep(int previous)
{
    if (auto *office = qobject_cast<ZOfficeMedia *>(mediaNode()))
        ZPanelCommands::officePrevNext(office, previous);
}

void ZMediaPlayerWidget::onBtnClicked_PrevPage()
{
    officeStep(1);
}

void ZMediaPlayerWidget::onBtnClicked_NextPage()
{
    officeStep(0);
}

void ZMediaPlayerWidget::onBtnPreplanPlay()
{
    callPreplan(true);
    emit itemMousePresseSignal();
}

void ZMediaPlayerWidget::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (!qobject_cast<ZOfficeMedia *>(mediaNode()))
        return;
    if (event->key() == Qt::Key_PageUp)
        officeStep(1);
    else if (event->key() == Qt::Key_PageDown)
        officeStep(0);
}

void ZMediaPlayerWidget::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::OpenTile) {
        ZMediaDisplayWidget::customEvent(event);
        return;
    }
    event->accept();
    if (zmsg::read<ZMsg::OpenTile>(event) == this)
        callPreplan(true);
}

bool ZMediaPlayerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_progress && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    if (isCallButton(watched)) {
        // A button takes a double click as a second press, a second call: the click that began the
        // pair called the pre-plan already (the tile's own double click when it began elsewhere)
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_pressOnCallButton = true;
            m_pressPos = mouse->globalPos();
            m_leftPressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            m_leftPressed = false;
        } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && m_leftPressed
                   && (mouse->globalPos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            // Pressed on the call button and moved: the tile is dragged, and the button calls nothing
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                button->setDown(false);
            dragMoved(mouse->globalPos());
            return true;
        }
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (!m_pressOnCallButton)
                doubleClicked();
            m_pressOnCallButton = false;
        }
        return true;
    }
    if (watched != m_playArea && watched != this)
        return ZMediaDisplayWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        emit itemMousePresseSignal();
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressPos = static_cast<QMouseEvent *>(event)->globalPos();
            m_leftPressed = true;
            m_pressOnCallButton = false;
        }
        return true;
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::LeftButton) {
            m_leftPressed = false;
            emit itemMouseReleaseSignal(true);
        }
        else if (button == Qt::RightButton)
            emit itemMouseReleaseSignal(false);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return true;
        // The pair began on a call button (hidden or moved since): its click was the call
        if (!m_pressOnCallButton)
            doubleClicked();
        m_pressOnCallButton = false;
        return true;
    }
    case QEvent::MouseMove: {
        // A press inside the tile starts the drag wherever the move lands: on a busy machine the
        // moves come compressed, and the first one seen may already be past the tile's edge
        auto *move = static_cast<QMouseEvent *>(event);
        if ((move->buttons() & Qt::LeftButton) && m_leftPressed) {
            dragMoved(move->globalPos());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return ZMediaDisplayWidget::eventFilter(watched, event);
}

void ZMediaPlayerWidget::doubleClicked()
{
    if (qobject_cast<ZPrePlanMediaItem *>(mediaNode())) {
        ZProgramItem *program = ZProgramManager::instance()->currentProgram();
        callPreplan(program && program->isProgramPlaying());
    } else if (ZMediaItemBase *item = mediaItem()) {
        zmsg::post<ZMsg::MediaDoubleClicked>(nullptr, item, false);
    }
}

bool ZMediaPlayerWidget::isCallButton(const QObject *object) const
{
    return object && (object == m_btnPlayPrePlan || object == m_btnInsert);
}

void ZMediaPlayerWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->globalPos();
        m_leftPressed = true;
    }
    ZMediaDisplayWidget::mousePressEvent(event);
}

void ZMediaPlayerWidget::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_leftPressed)
        dragMoved(event->globalPos());
    else
        ZMediaDisplayWidget::mouseMoveEvent(event);
}

void ZMediaPlayerWidget::dragMoved(const QPoint &globalPos)
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    if (auto *list = qobject_cast<ZPlayListMediaItem *>(item)) {
        if (!list->hasValidEntry())
            return;
    }
    if ((globalPos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // The drag takes the release
    m_leftPressed = false;
    emit itemMouseReleaseSignal(false);
    startDrag();
}

void ZMediaPlayerWidget::startDrag()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    QString format;
    QByteArray data;
    QPixmap picture;
    if (isDragAllowed(item)) {
        format = item->mimeText();
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream << item->guid();
        picture = item->thumbnail().scaled(64, 36, Qt::IgnoreAspectRatio);
    } else {
        format = QStringLiteral(";znode");
        picture = item->thumbnail().scaled(20, 20, Qt::IgnoreAspectRatio);
    }
    if (format.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setData(format, data);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    if (!picture.isNull())
        drag->setPixmap(picture);
    // The drag's source stays bound while the grid scrolls under it
    QPointer<ZMediaPlayerWidget> self(this);
    hold(true);
    drag->exec(Qt::CopyAction);
    if (self)
        hold(false);
}

void ZMediaPlayerWidget::startRename()
{
    if (!mediaItem())
        return;
    m_renaming = true;
    // The field takes the whole row while the name is typed: the row's other parts step aside
    m_steppedAside.clear();
    for (QWidget *part : m_infoRow->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (part != m_nameEdit && part->isVisibleTo(m_infoRow)) {
            m_steppedAside.append(part);
            part->hide();
        }
    }
    m_nameEdit->setText(mediaItem()->name());
    m_nameEdit->show();
    m_nameEdit->setFocus();
}

void ZMediaPlayerWidget::onNameEditFinished()
{
    if (m_nameEdit->isHidden())
        return;
    m_nameEdit->hide();
    for (const QPointer<QWidget> &part : qAsConst(m_steppedAside)) {
        if (part)
            part->show();
    }
    m_steppedAside.clear();
    m_ticker->show();
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    const QString text = m_nameEdit->text().trimmed();
    if (text.isEmpty()) {
        ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
        if (current && current->isKVGroup())
            ZTipDlg::information(this, tr("另存为主KV"), tr("主KV名称为空"), ZTipDlg::Ok);
        else
            ZTipDlg::information(this, tr("另存为播放预案"), tr("预案名称为空"), ZTipDlg::Ok);
        startRename();
        return;
    }
    m_ticker->setElidedText(text);
    ZUserCallerImpl::instance()->renameMedia(item->guid(), text);
    QPointer<ZMediaPlayerWidget> self(this);
    QTimer::singleShot(1000, this, [self] {
        if (self)
            self->onRenameFinished();
    });
}

void ZMediaPlayerWidget::onRenameFinished()
{
    m_renaming = false;
}

