#include "surfaces/dialogs/panels/zprogramfileargpage.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "surfaces/dialogs/panels/zbasesettingcommand.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/effectpanels/zeffectpanelbase.h"
#include "surfaces/effectpanels/zeffectpanelbody.h"
#include "surfaces/shell/widgets/zintvalidator.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "base/toolkit/widgets/zslider.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "model/media/zmediatypes.h"

namespace zprogramfileargpage {
constexpr int ScrollTextKind = 32;
constexpr qint64 WholeRecord = qint64(1) << 51;
const QString Pictures = QStringLiteral(":/settingPanel/Resources/settingPanel/");

// The update bit of each effect kind in message 1274's flags.
qint64 effectFlagOf(int kind)
{
    if (kind >= 1 && kind <= 14)
        return qint64(0x20000) << (kind - 1);
    if (kind == 15)
        return qint64(0x100000000);
    if (kind >= 16 && kind <= 27)
        return qint64(0x2000000000) << (kind - 16);
    if (kind == 29)
        return qint64(0x2000000000000);
    if (kind == 28)
        return qint64(0x4000000000000);
    return 0;
}
} // namespace zprogramfileargpage

using namespace zprogramfileargpage;

ZProgramFileArgPage::ZProgramFileArgPage(QWidget *parent) : QWidget(parent), m_form(new ZProgramFileArgPageForm)
{
    m_form->setupUi(this);
    ZProgramFileArgPageForm &f = *m_form;
    for (QComboBox *box : findChildren<QComboBox *>())
        box->installEventFilter(this);
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>())
        box->installEventFilter(this);
    f.cmbPreplanList->setBeforeShowHook([this] { fillPreplanList(); });
    for (QWidget *hidden : std::initializer_list<QWidget *>{f.frame_endMode_2, f.frame_playMode_2, f.cmbPreplanList,
                                                            f.timeEdit_PlayTime, f.spinBox_playCount})
        hidden->hide();
    ZMediaManager *media = ZMediaManager::instance();
    for (int i = 0;; ++i) {
        const QString name = media->endModeName(i);
        if (name.isEmpty())
            break;
        f.cmbEndMode->addItem(name, QString());
    }
    for (int i = 0;; ++i) {
        const QString name = media->playModeName(i);
        if (name.isEmpty())
            break;
        f.cmbPlayMode->addItem(name, QString());
    }
    // Limits; out-of-range text is refused as it is typed
    const auto limit = [this](QLineEdit *edit, int low, int high) {
        edit->setValidator(new ZUILIB::ZIntValidator(low, high, this));
    };
    limit(f.lineEdit_XAxis, 0, 49920);
    limit(f.lineEdit_YAxis, 0, 27904);
    limit(f.lineEdit_Width, 0, 49920);
    limit(f.lineEdit_Height, 0, 27904);
    limit(f.lineEdit_Volume, 0, 100);
    limit(f.lineEdit_page, 0, 99999);
    limit(f.lineEdit_Angle, 0, 360);
    limit(f.lineEdit_Opacity, 0, 100);
    // Prefixes of valid sizes lie below the range: typing must pass through them
    f.lineEditPixSize->setValidator(new QIntValidator(6, 200, this));
    f.timeEdit_PlayTime->setMinimumTime(QTime(0, 0, 1, 0));
    f.spinBox_playCount->setRange(1, 999);

    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : {ZMsg::PreplansMoved, ZMsg::EditFileSelected, ZMsg::ItemRenamed, ZMsg::LockChanged,
                   ZMsg::ProjectClosed, ZMsg::ProjectCloseDone, ZMsg::PreplanSwitchBegin})
        engine->subscribe(this, id);

    m_inputWidgets = {f.timeEdit_PlayPos, f.timeEdit_PlayTime, f.cmbEndMode,        f.cmbPreplanList,
                      f.slider_volume,    f.lineEdit_Volume,   f.lineEdit_XAxis,    f.lineEdit_YAxis,
                      f.lineEdit_Width,   f.lineEdit_Height,   f.lineEdit_Angle,    f.checkBox_fileAlpha,
                      f.checkBox_YC,      f.checkBox_playFromBeginWhenSwitch,       f.spinBox_startPage,
                      f.lineEdit_page,    f.spinBox_playCount, f.lineEdit_Opacity,  f.slider_opacity,
                      f.cmbSoundCard,     f.btnSoundChannelSet, f.cmbOfficeDispModel, f.lineEditPixSize};
    setupLooks();
    connectPicture();
    connectTiming();
    connectAudio();

    m_cover = new QLabel(this);
    m_cover->setObjectName(QStringLiteral("cover"));
    // Without a selected file the page says where its settings come from
    m_cover->setText(tr("选中画布上的媒体，这里显示它的属性"));
    m_cover->setAlignment(Qt::AlignCenter);
    m_cover->setWordWrap(true);
    QPalette words = m_cover->palette();
    words.setColor(QPalette::WindowText, QColor(0x88, 0x88, 0x88));
    m_cover->setPalette(words);
    m_cover->hide();
    f.btn_Fold->setChecked(true);
    f.frame_soundCard->hide();
    f.frame_channel->hide();
    fillSoundCards();
}

ZProgramFileArgPage::~ZProgramFileArgPage()
{
    ZMsgEngine::instance()->removeReceiver(this);
    delete m_form;
}

void ZProgramFileArgPage::setupLooks()
{
    ZProgramFileArgPageForm &f = *m_form;
    const auto picture = [](ZUILIB::ZToolButton *button, const char *file) {
        ZUILIB::setButtonImageFile(button, Pictures + QLatin1String(file));
    };
    const auto layerTip = [](ZUILIB::ZToolButton *button, const QString &name, const char *keys) {
        button->setToolTip(name + QStringLiteral("[%1]").arg(QLatin1String(keys)));
    };
    picture(f.btnMoveToTopLayer, "btn_zhiding_dis_nor_hot_press.png");
    layerTip(f.btnMoveToTopLayer, tr("置顶"), "Ctrl+Shift+]");
    picture(f.btnMoveToButtonLayer, "btn_zhidi_dis_nor_hot_press.png");
    layerTip(f.btnMoveToButtonLayer, tr("置底"), "Ctrl+Shift+[");
    picture(f.btnMoveUpLayer, "btn_shangyiceng_dis_nor_hot_press.png");
    layerTip(f.btnMoveUpLayer, tr("上移一层"), "Ctrl+]");
    picture(f.btnMoveDownLayer, "btn_xiayiceng_dis_nor_hot_press.png");
    layerTip(f.btnMoveDownLayer, tr("下移一层"), "Ctrl+[");
    ZUILIB::setCheckedImageFiles(f.btnVolumCtrl,
                                 QStringLiteral(":/control/Resources/control/btn_yinliang_dis_nor_hot_press.png"),
                                 QStringLiteral(":/control/Resources/control/btn_yinliangjing_dis_nor_hot_press.png"));
    ZUILIB::setCheckedImageFiles(f.btn_Lock, Pictures + QStringLiteral("btn_lock_dis_nor_hot_press.png"),
                                 Pictures + QStringLiteral("btn_lock2_dis_nor_hot_press.png"));
    ZUILIB::setCheckedImageFiles(f.btnPlayPause, Pictures + QStringLiteral("btn_PPTplay_dis_nor_hot_press.png"),
                                 Pictures + QStringLiteral("btn_PPTpause_dis_nor_hot_press.png"));
    for (ZUILIB::ZToolButton *turn : {f.btnPrevPage, f.btnNextPage})
        ZUILIB::setButtonImageWithLayout(turn, ZUILIB::sharedImage(Pictures + QStringLiteral("btn_fanye_dis_nor_hot_pre.png")),
                                         {}, {});
    picture(f.btnRestoreRotate, "btn_huanyuan_dis_nor_hot_pre.png");
    f.btnRestoreRotate->setToolTip(tr("旋转设置还原"));
    picture(f.btnRestoreStartTime, "btn_huanyuan_dis_nor_hot_pre.png");
    picture(f.btnRestoreEndTime, "btn_huanyuan_dis_nor_hot_pre.png");
    for (ZUILIB::ZToolButton *acquire : {f.btnAcquireStartTime, f.btnAcquireEndTime}) {
        picture(acquire, "btn_daodangqian_dis_nor_hot_pre2.png");
        acquire->setToolTip(tr("获取当前时间"));
    }
    for (ZUILIB::ZToolButton *restore : {f.btn_ChannelMappingRestore, f.btn_RestoreClip, f.btn_RestoreHSLA, f.btn_RestoreMirror}) {
        picture(restore, "btn_revert_dis_nor_hot_press.png");
        restore->setToolTip(tr("还原"));
    }
    picture(f.btnSoundChannelSet, "btn_set_dis_nor_hot_pre.png");
    f.btnSoundChannelSet->setToolTip(tr("声道映射"));
    for (ZUILIB::ZToolButton *fold : {f.btnBaseGroup, f.btn_Fold, f.btn_FoldHsLA, f.btn_FoldClip, f.btn_FoldMirror, f.btn_FoldTimeCode})
        ZUILIB::setCheckedImageFiles(fold, Pictures + QStringLiteral("btn_openfile_dis_nor_hot_pre.png"),
                                     Pictures + QStringLiteral("btn_closefile_dis_nor_hot_pre.png"));
    const QImage unchecked = ZUILIB::sharedImage(Pictures + QStringLiteral("btn_notcheck_dis_nor_hot_pre.png"));
    const QImage checked = ZUILIB::sharedImage(Pictures + QStringLiteral("btn_check_dis_nor_hot_pre.png"));
    for (ZUILIB::ZToolButton *box : {f.btnCutStretch, f.checkBox_H, f.checkBox_V, f.btn_TimeCodeSend,
                                     f.checkBox_playFromBeginWhenSwitch, f.checkBox_fileAlpha, f.checkBox_YC,
                                     f.Chk_keepAspect, f.Chk_transparent, f.checkBox_enableTimeCut,
                                     f.checkBox_enableOutputPage})
        ZUILIB::setIndicatorImages(box, unchecked, checked);
    f.Chk_transparent->hide();
    for (ZUILIB::ZToolButton *radio : {f.radio_Pixel, f.radio_Rate, f.btnAutoStartPage, f.btnSpecifyStartPage}) {
        ZUILIB::setRadioStyle(radio);
        radio->setCheckable(true);
    }
    f.clipModes->setExclusive(true);
    f.startPageModes->setExclusive(true);

    // Folding: a checked fold button hides its group's rows
    const auto fold = [this](ZUILIB::ZToolButton *button, QList<QWidget *> rows) {
        connect(button, &QAbstractButton::clicked, this, [button, rows] {
            for (QWidget *row : rows)
                row->setVisible(!button->isChecked());
        });
    };
    connect(f.btnBaseGroup, &QAbstractButton::toggled, f.container_base, [&f](bool on) { f.container_base->setVisible(!on); });
    fold(f.btn_FoldHsLA, {f.frame_6, f.frame_8, f.frame_7});
    fold(f.btn_FoldMirror, {f.frame_3});
    fold(f.btn_FoldClip, {f.frame_cut_mode, f.frame_5, f.frame_9, f.frame_10, f.frame_11, f.frame_mode});
    fold(f.btn_FoldTimeCode, {f.frame_timecode_arg0});
    for (ZUILIB::ZToolButton *button : {f.btn_Fold, f.btn_FoldHsLA, f.btn_FoldMirror, f.btn_FoldClip, f.btn_FoldTimeCode})
        button->setChecked(true);
    for (QWidget *row : std::initializer_list<QWidget *>{f.frame_6, f.frame_8, f.frame_7, f.frame_3, f.frame_cut_mode, f.frame_5,
                                                         f.frame_9, f.frame_10, f.frame_11, f.frame_mode,
                                                         f.frame_timecode, f.frame_timecode_arg0})
        row->hide();
}

void ZProgramFileArgPage::addUpdateUser()
{
    if (m_updateUsers++ == 0)
        m_updating = true;
}

void ZProgramFileArgPage::removeUpdateUser()
{
    if (m_updateUsers > 0 && --m_updateUsers == 0)
        m_updating = false;
}

bool ZProgramFileArgPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched != this) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->hasFocus()) {
            // The page scrolls instead of the unfocused box
            QCoreApplication::sendEvent(m_form->scrollArea->verticalScrollBar(), event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZProgramFileArgPage::resizeEvent(QResizeEvent *event)
{
    refreshEnabling();
    QWidget::resizeEvent(event);
}

void ZProgramFileArgPage::blockInputSignals(bool block)
{
    for (QWidget *widget : qAsConst(m_inputWidgets))
        widget->blockSignals(block);
}

bool ZProgramFileArgPage::isCurrentFileAlive() const
{
    return m_file && ZSafeObjectRegistry::instance()->isAlive(m_file.data());
}

void ZProgramFileArgPage::runBaseSetting(qint64 selector, const st_ProgramFileInfoStru &record)
{
    if (m_file)
        executeBaseSettingCommand(m_file->guid(), selector, record);
}

void ZProgramFileArgPage::warn(const QString &title, const QString &text)
{
    ZTipDlg::warning(this, title, text, ZTipDlg::Ok, ZTipDlg::NoButton);
}

void ZProgramFileArgPage::customEvent(QEvent *event)
{
    const int id = int(event->type());
    ZProgramFileArgPageForm &f = *m_form;
    switch (id) {
    case ZMsg::EditFileSelected: {
        ZProgramFileItemBase *file = zmsg::read<ZMsg::EditFileSelected>(event);
        // A file that is gone changes nothing, its subscriptions included
        if (file && !ZSafeObjectRegistry::instance()->isAlive(file))
            return;
        addUpdateUser();
        fillPreplanList();
        ZMsgEngine *engine = ZMsgEngine::instance();
        for (int fileId : {ZMsg::ProgramFileChanged, ZMsg::FileDeleted, ZMsg::EffectAdded,
                           ZMsg::EffectRemoved, ZMsg::EffectChanged, ZMsg::FileAdded})
            engine->removeSubscription(this, fileId);
        engine->removeSubscription(this, ZMsg::RectChanged);
        m_rectSubscribed = nullptr;
        if (!file) {
            m_file = nullptr;
            f.label_mediaName->clear();
            f.label_mediaName->setToolTip(QString());
        } else {
            m_file = file;
            ZProgramItem *program = file->program();
            ZPrePlanMediaItem *preplan = program ? program->fromPreplan() : nullptr;
            m_timelineMode = preplan && preplan->dataType() == 1;
            for (QWidget *row : std::initializer_list<QWidget *>{f.frame_continuePlayProgress, f.btn_Lock, f.frame_layer,
                                                                 f.frame_2, f.frame_playMode, f.frame_playMode_2,
                                                                 f.frame_endMode, f.frame_endMode_2})
                row->setVisible(!m_timelineMode);
            f.frame_playstart_2->setVisible(m_timelineMode);
            f.frame_playstart_3->setVisible(m_timelineMode);
            for (int fileId : {ZMsg::ProgramFileChanged, ZMsg::FileDeleted, ZMsg::EffectAdded,
                               ZMsg::EffectRemoved, ZMsg::EffectChanged, ZMsg::FileAdded})
                engine->subscribe(this, fileId, file);
            if (ZRenderRectBase *rect = file->renderRect()) {
                engine->subscribe(this, ZMsg::RectChanged, rect);
                m_rectSubscribed = rect;
            }
            reloadFile(true);
        }
        refreshEnabling();
        removeUpdateUser();
        return;
    }
    case ZMsg::LockChanged:
        refreshEnabling();
        return;
    case ZMsg::ProjectClosed:
        f.scrollArea->ensureVisible(0, 0, 50, 50);
        return;
    case ZMsg::ProjectCloseDone:
        m_file = nullptr;
        clearPage();
        return;
    case ZMsg::PreplanSwitchBegin:
        m_file = nullptr;
        refreshEnabling();
        return;
    case ZMsg::PreplansMoved:
        if (m_file && !m_timelineMode)
            selectJumpTarget(m_file->fileInfo()->nextPlayResourceId);
        return;
    case ZMsg::ItemRenamed: {
        ZMediaItemBase *media = zmsg::read<ZMsg::ItemRenamed>(event);
        if (!media || !m_file || !m_file->mediaItem())
            return;
        if (media->info().resourceid == m_file->mediaItem()->info().resourceid) {
            f.label_mediaName->setText(f.label_mediaName->fontMetrics().elidedText(media->name(), Qt::ElideRight, 150));
            f.label_mediaName->setToolTip(media->name());
        }
        const int entry = f.cmbPreplanList->findData(media->info().resourceid, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ZMediaGroup *group = media->parentGroup();
        if ((media->info().type & MT_PrePlan) && entry > 0 && !media->name().isEmpty() && !media->info().resourceid.isEmpty()) {
            // The entry reads as the refill writes it: group, "-", name
            const QString text = (group ? group->name() + QLatin1Char('-') : QString()) + media->name();
            if (f.cmbPreplanList->itemText(entry) != text)
                f.cmbPreplanList->setItemText(entry, text);
        }
        return;
    }
    default:
        break;
    }
    // Messages of the shown file only
    if (!m_file)
        return;
    if (id == ZMsg::RectChanged) {
        ZRenderRectBase *rect = zmsg::read<ZMsg::RectChanged>(event);
        if (rect && rect == m_rectSubscribed && m_file->renderRect() == m_rectSubscribed) {
            blockInputSignals(true);
            loadGeometry();
            blockInputSignals(false);
        }
        return;
    }
    if (id == ZMsg::FileDeleted) {
        if (zmsg::senderOf<ZMsg::FileDeleted>(event) == m_file.data()) {
            clearPage();
            m_file = nullptr;
        }
        return;
    }
    if (id == ZMsg::ProgramFileChanged) {
        const auto changed = zmsg::read<ZMsg::ProgramFileChanged>(event);
        if (!changed || zmsg::senderOf<ZMsg::ProgramFileChanged>(event) != m_file.data())
            return;
        const qint64 flags = *changed;
        addUpdateUser();
        if (flags == WholeRecord) {
            reloadFile(false);
        } else {
            blockInputSignals(true);
            if (flags & 0x200)
                loadGeometry();
            if (flags & 0x807)
                loadTiming();
            if (flags & 0x1000)
                loadAudio();
            if (flags & 0x2000)
                loadOffice();
            if (flags & 0x400)
                refreshEnabling();
            // The alpha setting alone changes only its own rows
            if ((flags & 0x8058) == 0x10)
                loadOpacity();
            else if (flags & 0x8058)
                loadPicture();
            reloadEffectParams(flags);
            if (flags & WholeRecord)
                loadGroups();
            blockInputSignals(false);
        }
        removeUpdateUser();
        return;
    }
    // Each effect message carries the effect kind; the file-added message a flag, not a kind
    QObject *const shown = m_file.data();
    switch (id) {
    case ZMsg::EffectAdded:
        if (const auto kind = zmsg::read<ZMsg::EffectAdded>(event);
            kind && zmsg::senderOf<ZMsg::EffectAdded>(event) == shown)
            onEffectMessage(id, *kind);
        return;
    case ZMsg::EffectRemoved:
        if (const auto kind = zmsg::read<ZMsg::EffectRemoved>(event);
            kind && zmsg::senderOf<ZMsg::EffectRemoved>(event) == shown)
            onEffectMessage(id, *kind);
        return;
    case ZMsg::EffectChanged:
        if (const auto kind = zmsg::read<ZMsg::EffectChanged>(event);
            kind && zmsg::senderOf<ZMsg::EffectChanged>(event) == shown)
            onEffectMessage(id, *kind);
        return;
    case ZMsg::FileAdded:
        if (zmsg::read<ZMsg::FileAdded>(event) && zmsg::senderOf<ZMsg::FileAdded>(event) == shown)
            onEffectMessage(id, 0);
        return;
    default:
        return;
    }
}

void ZProgramFileArgPage::reloadFile(bool withEffects)
{
    if (!m_file)
        return;
    m_file->storeOffsetTime(m_file->playProperty().offset);
    showFile(m_file, withEffects);
}

void ZProgramFileArgPage::showFile(ZProgramFileItemBase *file, bool withEffects)
{
    m_file = file;
    if (!file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    addUpdateUser();
    blockInputSignals(true);
    const st_ProgramFileInfoStru &record = *file->fileInfo();
    selectPlayMode(record.playMode);
    if (record.playMode != 0) {
        selectEndMode(record.endMode);
    } else if (f.cmbEndMode->count() > 4) {
        f.cmbEndMode->setCurrentIndex(4);
        f.frame_endMode_2->hide();
        f.spinBox_playCount->setEnabled(record.type != MT_Playlist);
    }
    selectJumpTarget(record.nextPlayResourceId);
    fillSoundCards();
    loadGroups();
    if (withEffects)
        loadEffectPanels();
    blockInputSignals(false);
    removeUpdateUser();
}

void ZProgramFileArgPage::loadGroups()
{
    loadName();
    loadOffice();
    loadAudio();
    loadTiming();
    loadGeometry();
    loadPicture();
    refreshEnabling();
}

void ZProgramFileArgPage::loadName()
{
    if (!m_file)
        return;
    QLabel *name = m_form->label_mediaName;
    const QString text = m_file->fileInfo()->name;
    name->setText(name->fontMetrics().elidedText(text, Qt::ElideRight, 150));
    name->setToolTip(text);
}

void ZProgramFileArgPage::clearPage()
{
    ZProgramFileArgPageForm &f = *m_form;
    blockInputSignals(true);
    f.label_mediaName->clear();
    f.label_mediaName->setToolTip(QString());
    f.timeEdit_PlayTime->setTime(QTime(0, 0));
    f.btn_Lock->setChecked(false);
    f.btnVolumCtrl->setChecked(false);
    f.slider_volume->setValue(100);
    f.lineEdit_Volume->setText(QStringLiteral("100"));
    for (QLineEdit *edit : {f.lineEdit_XAxis, f.lineEdit_YAxis, f.lineEdit_Width, f.lineEdit_Height, f.lineEdit_Angle})
        edit->setText(QStringLiteral("0"));
    f.checkBox_fileAlpha->setChecked(true);
    f.checkBox_playFromBeginWhenSwitch->setChecked(true);
    f.lineEdit_page->setText(QStringLiteral("1"));
    f.spinBox_startPage->setValue(1);
    f.spinBox_playCount->setValue(1);
    m_lastStart = 0;
    m_lastEnd = 0;
    blockInputSignals(false);
}

void ZProgramFileArgPage::refreshEnabling()
{
    ZProgramFileArgPageForm &f = *m_form;
    if (!m_file) {
        m_cover->resize(size());
        m_cover->setStyleSheet(QStringLiteral("background:#1D1D1D;"));
        m_cover->raise();
        m_cover->show();
        return;
    }
    const st_ProgramFileInfoStru &record = *m_file->fileInfo();
    const bool playlist = record.type == MT_Playlist;
    for (QWidget *row : std::initializer_list<QWidget *>{f.frame_10, f.frame_11, f.frame_5, f.frame_9, f.frame_cut_mode, f.frame_mode})
        row->setEnabled(!playlist);
    m_cover->hide();
    for (QWidget *row : std::initializer_list<QWidget *>{f.frame_name, f.frame_layer, f.frame_pageTurning,
                                                         f.frame_officeDispModel, f.container_base})
        row->setEnabled(true);
    m_locked = m_file->isLocked();
    f.btn_Lock->setChecked(m_locked);
    f.btn_Lock->setToolTip(m_locked ? tr("解锁") : tr("锁定"));
    const bool blocked = m_locked;
    const bool audio = record.type & MT_Audio;
    for (QWidget *row : std::initializer_list<QWidget *>{f.btnMoveUpLayer, f.btnMoveDownLayer, f.btnMoveToTopLayer,
                                                         f.btnMoveToButtonLayer, f.frame_rotate, f.frame_position, f.frame_size})
        row->setEnabled(!(blocked || audio));
    f.frame_filealpha_enabled->setEnabled(!(blocked || (record.type & (MT_Audio | MT_Playlist))));
    for (QWidget *row : std::initializer_list<QWidget *>{
             f.frame_volume, f.frame_playstart, f.frame_playEnd, f.frame_endMode, f.frame_endMode_2, f.frame_pageTurning,
             f.frame_officeDispModel, f.frame_startPage, f.frame_continuePlayProgress, f.frame_playMode,
             f.frame_playMode_2, f.checkBox_enableTimeCut, f.checkBox_YC, f.frame_2})
        row->setEnabled(!blocked);
    for (ZEffectPanelBase *panel : qAsConst(m_panels))
        panel->setEnabled(!blocked);
    applyTimelineLocks();
}

void ZProgramFileArgPage::applyTimelineLocks()
{
    ZProgramItem *program = m_file ? m_file->program() : nullptr;
    if (!program || program->dataType() != 1 || m_file->isLocked())
        return;
    ZProgramFileArgPageForm &f = *m_form;
    const bool playing = program->isProgramPlaying();
    ZTimeEffect *line = m_file->timeEffect();
    const std::pair<QWidget *, int> rows[] = {{f.frame_position, 0}, {f.frame_size, 1}, {f.frame_rotate, 2},
                                              {f.frame_volume, 3},   {f.frame_opacity, 6}};
    for (const auto &row : rows)
        row.first->setEnabled(!(playing && line && line->hasEffect(row.second)));
    ZRenderRectBase *rect = m_file->renderRect();
    if (!rect)
        return;
    for (const QSharedPointer<ZRenderEffectObj> &effect : QList<QSharedPointer<ZRenderEffectObj>>(rect->effectObjList(true))) {
        ZEffectPanelBase *panel = m_panels.value(effect->type(), nullptr);
        if (panel && panel->body() && g_EffectTimeLineMap.contains(effect->type()))
            panel->body()->setEnabled(!playing);
    }
}

ZEffectPanelBase *ZProgramFileArgPage::effectPanelFor(int type)
{
    if (type == ScrollTextKind)
        return nullptr;
    ZEffectPanelBase *panel = m_panels.value(type, nullptr);
    if (!panel) {
        panel = new ZEffectPanelBase(type, this);
        m_panels.insert(type, panel);
        for (QAbstractSpinBox *box : panel->findChildren<QAbstractSpinBox *>())
            box->installEventFilter(this);
    }
    panel->setFileItem(m_file);
    panel->setVisible(true);
    if (effectDefaultParams(type).isEmpty())
        panel->setHasParams(false);
    // The panels stand in the order of the last calls
    m_form->layout_EffectGroup->removeWidget(panel);
    m_form->layout_EffectGroup->addWidget(panel);
    return panel;
}

void ZProgramFileArgPage::loadEffectInto(ZEffectPanelBase *panel)
{
    ZRenderRectBase *rect = m_file ? m_file->renderRect() : nullptr;
    ZRenderEffectObj *effect = rect ? rect->renderEffectObj(panel->type()) : nullptr;
    if (!effect)
        return;
    {
        const QSignalBlocker block(panel);
        panel->setParams(effect->getParams());
    }
    panel->setEnableChecked(effect->getEffectEnabled());
    panel->setLineEditChecked(effect->getEffectLineEdit());
}

void ZProgramFileArgPage::loadEffectPanels()
{
    ZRenderRectBase *rect = m_file ? m_file->renderRect() : nullptr;
    const QList<QSharedPointer<ZRenderEffectObj>> effects =
        rect ? QList<QSharedPointer<ZRenderEffectObj>>(rect->effectObjList(true)) : QList<QSharedPointer<ZRenderEffectObj>>();
    QList<int> kinds;
    for (const QSharedPointer<ZRenderEffectObj> &effect : effects)
        kinds.append(effect->type());
    for (ZEffectPanelBase *panel : qAsConst(m_panels)) {
        if (!kinds.contains(panel->type())) {
            panel->setFileItem(nullptr);
            panel->hide();
        }
    }
    for (int kind : qAsConst(kinds)) {
        if (ZEffectPanelBase *panel = effectPanelFor(kind))
            loadEffectInto(panel);
    }
}

void ZProgramFileArgPage::reloadEffectParams(qint64 flags)
{
    ZRenderRectBase *rect = m_file ? m_file->renderRect() : nullptr;
    if (!rect)
        return;
    QList<QPair<qint64, int>> table;
    for (int kind = 1; kind <= 29; ++kind)
        table.append({effectFlagOf(kind), kind});
    std::sort(table.begin(), table.end());
    for (const auto &entry : qAsConst(table)) {
        if (!(flags & entry.first))
            continue;
        ZRenderEffectObj *effect = rect->renderEffectObj(entry.second);
        ZEffectPanelBase *panel = m_panels.value(entry.second, nullptr);
        if (effect && panel) {
            const QSignalBlocker block(panel);
            panel->setParams(effect->getParams());
        }
    }
}

void ZProgramFileArgPage::onEffectMessage(int id, int type)
{
    switch (id) {
    case ZMsg::EffectAdded: {
        ZEffectPanelBase *panel = effectPanelFor(type);
        if (!panel)
            return;
        if (!effectDefaultParams(type).isEmpty())
            panel->setHasParams(true);
        QString display;
        QString engineName;
        if (effectNamesByType(type, display, engineName))
            panel->setEffectName(display);
        panel->setEnabled(true);
        loadEffectInto(panel);
        return;
    }
    case ZMsg::EffectRemoved:
        if (ZEffectPanelBase *panel = m_panels.value(type, nullptr)) {
            panel->setFileItem(nullptr);
            panel->hide();
        }
        return;
    case ZMsg::EffectChanged:
        if (ZEffectPanelBase *panel = m_panels.value(type, nullptr))
            loadEffectInto(panel);
        return;
    case ZMsg::FileAdded: {
        ZRenderRectBase *rect = m_file->renderRect();
        if (!rect)
            return;
        for (const QSharedPointer<ZRenderEffectObj> &effect : QList<QSharedPointer<ZRenderEffectObj>>(rect->effectObjList(true)))
            if (ZEffectPanelBase *panel = effectPanelFor(effect->type()))
                panel->collapseBody();
        return;
    }
    default:
        return;
    }
}
