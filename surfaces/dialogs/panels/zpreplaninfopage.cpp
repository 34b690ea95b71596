#include "surfaces/dialogs/panels/zpreplaninfopage.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <tuple>

#include "actions/commands/cmdbindmainkv.h"
#include "actions/commands/cmdmodifypreplanattr.h"
#include "actions/commands/cmdmodifypreplanefftime.h"
#include "actions/commands/cmdmodifypreplantimcodeloop.h"
#include "actions/commands/cmdmodifypreplantimcodesend.h"
#include "model/media/st_preplanmediastru.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/dialogs/panels/zmediainfoitem.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/dialogs/panels/zshortcutsdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "model/media/zmediatypes.h"

using ZUILIB::ZToolButton;

namespace {
constexpr int PrePlanType = MT_PrePlan;
const char *const RowStyle = "background-color: #1D1D1D;";
const char *const TimeCodeRowStyle = ".QFrame{background-color: #1D1D1D;}";
const char *const FieldStyle = "background-color: #0B0B0B;";

// Whether a message's item is the pre-plan shown
bool names(const ZMediaItemBase *named, ZPrePlanMediaItem *preplan)
{
    return preplan && named == static_cast<ZMediaItemBase *>(preplan);
}

qint64 timeMs(const QTimeEdit *edit)
{
    const QTime t = edit->time();
    return (qint64(t.hour()) * 3600 + t.minute() * 60 + t.second()) * 1000 + t.msec();
}
} // namespace

ZPrePlanInfoPage::ZPrePlanInfoPage(QWidget *parent) : QWidget(parent)
{
    buildForm();
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    for (ZToolButton *button : {btnNormal, btnInsert}) {
        button->setCheckable(true);
        m_modeGroup->addButton(button);
        ZUILIB::setRadioStyle(button);
    }
    for (QLineEdit *edit : {lineEdit_proPlanName, static_cast<QLineEdit *>(lineEdit_shortCut)}) {
        edit->setMaxLength(20);
        edit->setTextMargins(8, 0, 0, 0);
    }
    m_fileList = new QListWidget(this);
    m_fileList->setObjectName(QStringLiteral("listWidget_prePlanFiles"));
    m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fileList->setFocusPolicy(Qt::NoFocus);
    m_fileList->setFrameShape(QFrame::NoFrame);
    m_fileList->setAutoScroll(true);
    m_fileList->setAutoScrollMargin(16);
    m_fileList->setStyleSheet(QStringLiteral(
        "QListWidget{background:#0B0B0B;border:none;outline:none;}"
        "QListWidget::item{background:#1D1D1D;height:32px;margin-bottom:1px;}"
        "QListWidget::item:hover,QListWidget::item:selected:active,QListWidget::item:selected:!active"
        "{background:#223d5d;}"));
    m_listPlace->addWidget(m_fileList);

    const QString unfolded = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_openfile_dis_nor_hot_pre.png");
    const QString folded = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_closefile_dis_nor_hot_pre.png");
    ZUILIB::setCheckedImageFiles(btn_FoldTimeCode, unfolded, folded);
    ZUILIB::setCheckedImageFiles(btn_FoldFileList, unfolded, folded);
    connect(btn_FoldTimeCode, &QAbstractButton::toggled, this, [this](bool checked) {
        frame_timecode_arg0->setHidden(checked);
        frame_timecode_arg1->setHidden(checked);
    });
    connect(btn_FoldFileList, &QAbstractButton::toggled, scrollArea_prePlanMediaInfo, &QWidget::setHidden);
    const QImage unchecked =
        ZUILIB::sharedImage(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png"));
    const QImage checked =
        ZUILIB::sharedImage(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png"));
    ZUILIB::setIndicatorImages(btn_TimeCodeSend, unchecked, checked);
    ZUILIB::setIndicatorImages(btn_TimeCodeLoop, unchecked, checked);

    connect(btn_TimeCodeSend, &QAbstractButton::clicked, this, &ZPrePlanInfoPage::onTimeCodeSendChanged);
    connect(btn_TimeCodeLoop, &QAbstractButton::clicked, this, &ZPrePlanInfoPage::onTimeCodeLoopChanged);
    connect(te_timeCodeOffset, &QAbstractSpinBox::editingFinished, this, &ZPrePlanInfoPage::onTimeCodeEditingFinished);
    connect(te_timeCodeLoop, &QAbstractSpinBox::editingFinished, this, &ZPrePlanInfoPage::onTimeCodeLoopEditingFinished);
    connect(dbSpin_OutDuration, &QAbstractSpinBox::editingFinished, this, &ZPrePlanInfoPage::onCutDurationChanged);
    connect(dbSpin_InDuration, &QAbstractSpinBox::editingFinished, this, &ZPrePlanInfoPage::onCutDurationChanged);
    connect(lineEdit_proPlanName, &QLineEdit::editingFinished, this, &ZPrePlanInfoPage::onProPlanNameEditingFinished);
    connect(lineEdit_shortCut, &ZShortcutsDlg::shortcutEditChanged, this, &ZPrePlanInfoPage::onShortCutEditingFinished);
    connect(btnNormal, &QAbstractButton::clicked, this, &ZPrePlanInfoPage::onOpenModeChanged);
    connect(btnInsert, &QAbstractButton::clicked, this, &ZPrePlanInfoPage::onOpenModeChanged);

    // The time-code rows stay wired but are not shown
    frame_timecode->hide();
    frame_timecode_arg0->hide();
    frame_timecode_arg1->hide();
    frame_playmode->hide();
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : {ZMsg::CurrentItem, ZMsg::EndModeMenu, ZMsg::LibraryChanged, ZMsg::ProjectClosed,
                   ZMsg::ProjectOpened})
        engine->subscribe(this, id);
}

ZPrePlanInfoPage::~ZPrePlanInfoPage()
{
    ZMsgEngine::instance()->removeReceiver(this);
    // A focused edit finishes editing while the widget base hides it: no slot of this page runs then
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    clearFileRows();
}

QFrame *ZPrePlanInfoPage::addRow(const char *name, bool timeCode)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QLatin1String(name));
    frame->setStyleSheet(QLatin1String(timeCode ? TimeCodeRowStyle : RowStyle));
    if (!timeCode)
        frame->setMinimumHeight(30);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 0, 8, 0);
    m_column->addWidget(frame);
    return frame;
}

void ZPrePlanInfoPage::buildForm()
{
    setObjectName(QStringLiteral("ZPrePlanInfoPage"));
    resize(427, 709);
    setWindowTitle(tr("ZPrePlanInfoPage"));
    setStyleSheet(QStringLiteral(
        "QFrame[class=\"QFrame\"]{background:#0B0B0B;border:none;}"
        "QRadioButton::indicator:checked:disabled"
        "{image:url(:/control/Resources/control/btn_selmoshi_dis_nor_hot_pre_02.png);}"));
    m_column = new QVBoxLayout(this);
    m_column->setObjectName(QStringLiteral("verticalLayout"));
    m_column->setSpacing(1);
    m_column->setContentsMargins(0, 0, 0, 0);
    const auto label = [](QFrame *frame, const char *name, const QString &text) {
        auto *caption = new QLabel(text, frame);
        caption->setObjectName(QLatin1String(name));
        frame->layout()->addWidget(caption);
        return caption;
    };
    const auto spin = [](QFrame *frame, const char *name) {
        auto *box = new QDoubleSpinBox(frame);
        box->setObjectName(QLatin1String(name));
        box->setFixedSize(100, 22);
        box->setDecimals(1);
        box->setRange(0, 10);
        box->setSingleStep(0.1);
        box->setStyleSheet(QLatin1String(FieldStyle));
        frame->layout()->addWidget(box);
        return box;
    };
    const auto button = [](QFrame *frame, const char *name, const QString &text, bool small) {
        auto *tool = new ZToolButton(frame);
        tool->setObjectName(QLatin1String(name));
        tool->setText(text);
        if (small)
            tool->setFixedSize(18, 18);
        frame->layout()->addWidget(tool);
        return tool;
    };
    const auto timeEdit = [](QFrame *frame, const char *name) {
        auto *edit = new QTimeEdit(frame);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedSize(120, 22);
        edit->setDisplayFormat(QStringLiteral("hh:mm:ss:zzz"));
        frame->layout()->addWidget(edit);
        return edit;
    };
    const auto stretch = [](QFrame *frame) { static_cast<QHBoxLayout *>(frame->layout())->addStretch(); };

    QFrame *info = addRow("frame_mediaInfo", false);
    label_proPlanName = label(info, "label_proPlanName", tr("预案名称"));
    lineEdit_proPlanName = new QLineEdit(info);
    lineEdit_proPlanName->setObjectName(QStringLiteral("lineEdit_proPlanName"));
    lineEdit_proPlanName->setFixedSize(223, 22);
    lineEdit_proPlanName->setStyleSheet(QLatin1String(FieldStyle));
    info->layout()->addWidget(lineEdit_proPlanName);
    stretch(info);

    QFrame *shortcut = addRow("frame_shortcut", false);
    label(shortcut, "label_proPlanName_2", tr("快捷键") + QChar(0x3000))->setMinimumWidth(80);
    lineEdit_shortCut = new ZShortcutsDlg(shortcut);
    lineEdit_shortCut->setObjectName(QStringLiteral("lineEdit_shortCut"));
    lineEdit_shortCut->setFixedSize(223, 22);
    lineEdit_shortCut->setStyleSheet(QLatin1String(FieldStyle));
    shortcut->layout()->addWidget(lineEdit_shortCut);
    stretch(shortcut);

    QFrame *fadeIn = addRow("frame_effect_2", false);
    label(fadeIn, "label_proPlanEffect_3", tr("淡入"));
    dbSpin_InDuration = spin(fadeIn, "dbSpin_InDuration");
    label(fadeIn, "label_3", tr("秒"));
    stretch(fadeIn);
    QFrame *fadeOut = addRow("frame_effect", false);
    label(fadeOut, "label_proPlanEffect", tr("淡出"));
    dbSpin_OutDuration = spin(fadeOut, "dbSpin_OutDuration");
    label(fadeOut, "label", tr("秒"));
    stretch(fadeOut);

    frame_playmode = addRow("frame_playmode", false);
    label(frame_playmode, "label_playMode", tr("播放模式"))->setFixedWidth(76);
    btnNormal = button(frame_playmode, "btnNormal", tr("主节目"), false);
    btnInsert = button(frame_playmode, "btnInsert", tr("插播"), false);
    stretch(frame_playmode);

    frame_timecode = addRow("frame_timecode", true);
    btn_FoldTimeCode = button(frame_timecode, "btn_FoldTimeCode", QString(), true);
    label(frame_timecode, "label_EffName_8", tr("发送时间码"));
    btn_TimeCodeSend = button(frame_timecode, "btn_TimeCodeSend", QString(), true);
    stretch(frame_timecode);
    frame_timecode_arg0 = addRow("frame_timecode_arg0", true);
    frame_timecode_arg0->setFixedHeight(30);
    frame_timecode_arg0->layout()->setContentsMargins(20, 0, 8, 0);
    label(frame_timecode_arg0, "label_EffName_7", tr("偏移时间："));
    te_timeCodeOffset = timeEdit(frame_timecode_arg0, "te_timeCodeOffset");
    stretch(frame_timecode_arg0);
    frame_timecode_arg1 = addRow("frame_timecode_arg1", true);
    frame_timecode_arg1->setFixedHeight(30);
    frame_timecode_arg1->layout()->setContentsMargins(20, 0, 8, 0);
    btn_TimeCodeLoop = button(frame_timecode_arg1, "btn_TimeCodeLoop", tr("循环，周期："), false);
    te_timeCodeLoop = timeEdit(frame_timecode_arg1, "te_timeCodeLoop");
    te_timeCodeLoop->setMinimumTime(QTime(0, 0, 10));
    stretch(frame_timecode_arg1);

    QFrame *fileHeader = addRow("frame_timecode_2", true);
    btn_FoldFileList = button(fileHeader, "btn_FoldFileList", QString(), true);
    label(fileHeader, "label_EffName_9", tr("文件列表"));
    stretch(fileHeader);

    scrollArea_prePlanMediaInfo = new QScrollArea(this);
    scrollArea_prePlanMediaInfo->setObjectName(QStringLiteral("scrollArea_prePlanMediaInfo"));
    scrollArea_prePlanMediaInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_prePlanMediaInfo->setWidgetResizable(true);
    scrollArea_prePlanMediaInfo->setFrameShape(QFrame::NoFrame);
    scrollArea_prePlanMediaInfo->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_prePlanMediaInfo"));
    auto *outer = new QVBoxLayout(contents);
    outer->setObjectName(QStringLiteral("verticalLayout_18"));
    outer->setContentsMargins(0, 0, 0, 0);
    m_listPlace = new QVBoxLayout;
    m_listPlace->setObjectName(QStringLiteral("verticalLayout_prePlanMediaInfo"));
    outer->addLayout(m_listPlace);
    scrollArea_prePlanMediaInfo->setWidget(contents);
    m_column->addWidget(scrollArea_prePlanMediaInfo, 1);
    m_column->addSpacerItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

ZPrePlanMediaItem *ZPrePlanInfoPage::prePlan() const
{
    return m_prePlan.data();
}

ZMediaInfoItem *ZPrePlanInfoPage::menuTargetRow() const
{
    if (m_menuRow)
        return m_menuRow.data();
    // The rows were made again meanwhile (a media item's creator reported): the row of the same file
    for (ZMediaInfoItem *row : m_rows) {
        if (!m_menuFile.isEmpty() && row->record().guid == m_menuFile)
            return row;
    }
    return nullptr;
}

ZPrePlanMediaItem *ZPrePlanInfoPage::livePrePlan() const
{
    ZPrePlanMediaItem *preplan = m_prePlan.data();
    return preplan && ZMediaManager::instance()->isNodeAlive(preplan) ? preplan : nullptr;
}

qint64 ZPrePlanInfoPage::timeCodeOffsetMs() const
{
    return timeMs(te_timeCodeOffset);
}

qint64 ZPrePlanInfoPage::timeCodeLoopPeriodMs() const
{
    return timeMs(te_timeCodeLoop);
}

void ZPrePlanInfoPage::clearFileRows()
{
    m_fileList->clear();
    const QList<ZMediaInfoItem *> rows = m_rows;
    m_rows.clear();
    qDeleteAll(rows);
}

void ZPrePlanInfoPage::forget(ZPrePlanMediaItem *preplan)
{
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : {ZMsg::ItemRenamed, ZMsg::ItemRemoving, ZMsg::CreatorState})
        engine->unsubscribe(this, id, preplan);
    if (m_prePlan)
        disconnect(m_prePlan.data(), &ZPrePlanMediaItem::shortCutChangedSignal, this,
                   &ZPrePlanInfoPage::onShortCutUpdate);
    m_subscribed = nullptr;
}

void ZPrePlanInfoPage::showPrePlan(ZPrePlanMediaItem *preplan)
{
    if (!preplan || preplan->inHiddenGroup())
        return;
    if (!ZProjectManager::instance()->isProjectOpen()) {
        if (m_subscribed && m_subscribed != preplan)
            forget(m_subscribed);
        m_prePlan = preplan;
        return;
    }
    clearFileRows();
    if (m_subscribed)
        forget(m_subscribed);
    if (!ZMediaManager::instance()->isNodeAlive(preplan))
        return;
    m_prePlan = preplan;
    m_subscribed = preplan;
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : {ZMsg::ItemRenamed, ZMsg::ItemRemoving, ZMsg::CreatorState})
        engine->subscribe(this, id, preplan);
    const st_PreplanMediaStru *record = preplan->preplanRecord();
    frame_playmode->setVisible(record->dataType == 1);

    const QList<QObject *> blocked = {dbSpin_InDuration, dbSpin_OutDuration, btnInsert, btnNormal,
                                      label_proPlanName, lineEdit_shortCut, lineEdit_proPlanName, btn_TimeCodeSend};
    for (QObject *object : blocked)
        object->blockSignals(true);
    dbSpin_InDuration->setValue(float(record->inDuration) / 1000.0f);
    dbSpin_OutDuration->setValue(float(record->outDuration) / 1000.0f);
    (record->invokeType == 1 ? btnInsert : btnNormal)->setChecked(true);
    QString caption;
    switch (record->dataType) {
    case 0:
        caption = record->createType != 0 ? tr("主KV名称") : tr("预案名称");
        break;
    case 1:
        caption = tr("节目名称");
        break;
    case 2:
        caption = tr("子节目名称");
        break;
    default:
        break;
    }
    label_proPlanName->setText(caption);
    lineEdit_shortCut->setShortcutText(preplan->shortcut());
    lineEdit_proPlanName->setText(preplan->name());
    connect(preplan, &ZPrePlanMediaItem::shortCutChangedSignal, this, &ZPrePlanInfoPage::onShortCutUpdate,
            Qt::UniqueConnection);

    ZMediaManager *media = ZMediaManager::instance();
    for (const QSharedPointer<st_ProgramFileInfoStru> &file : preplan->fileInfos()) {
        if (!file || !media->findItem(file->resourceid))
            continue;
        auto *row = new ZMediaInfoItem(*file, this);
        m_rows.append(row);
        row->setPrePlan(preplan);
        row->setEntryList(&m_rows);
        row->setStyleSheet(QStringLiteral("background-color:transparent;border-color:transparent;"));
        auto *item = new QListWidgetItem(m_fileList);
        item->setSizeHint(QSize(row->width(), 32));
        m_fileList->setItemWidget(item, row);
    }
    for (QObject *object : blocked)
        object->blockSignals(false);
}

bool ZPrePlanInfoPage::menuRowEnabled(int id) const
{
    Q_UNUSED(id)
    return menuTargetRow() != nullptr;
}

bool ZPrePlanInfoPage::menuRowVisible(int id) const
{
    ZMediaInfoItem *row = menuTargetRow();
    return row && row->isMenuEntryVisible(id);
}

bool ZPrePlanInfoPage::menuRowChecked(int id) const
{
    ZMediaInfoItem *row = menuTargetRow();
    return row && row->isMenuEntryChecked(id);
}

bool ZPrePlanInfoPage::menuRowTriggered(int id)
{
    ZMediaInfoItem *row = menuTargetRow();
    if (!row || !row->runMenuEntry(id))
        return false;
    // Chosen: the rows the choice makes again are no target of this menu any more
    m_menuFile.clear();
    return true;
}

std::vector<ZMenuEntry> ZPrePlanInfoPage::menuRows()
{
    // Every entry asks the row the menu was opened for
    const auto entry = [this](ZMenuEntry row) {
        const int id = row.id;
        return row.enabledWhen([this, id] { return menuRowEnabled(id); }).shownWhen([this, id] {
            return menuRowVisible(id);
        });
    };
    const auto choice = [this, entry](int id, const char *text, const char *picture) {
        return entry(ZMenuEntry::action(0, id, text, [this, id] { menuRowTriggered(id); }).withPicture(picture));
    };
    std::vector<ZMenuEntry> rows = {
        choice(ZMenuId::PlayLoop, "循环播放", ":/prePlanInfo/Resources/prePlanInfo/btn_xunhuan_nor.png"),
        choice(ZMenuId::HoldLastFrame, "定格在最后一帧", ":/prePlanInfo/Resources/prePlanInfo/btn_zuihou_nor.png"),
        choice(ZMenuId::StopPlaying, "停止播放", ":/prePlanInfo/Resources/prePlanInfo/btn_zanting_nor.png"),
        choice(ZMenuId::NextPreplan, "切换到下一个预案", ":/prePlanInfo/Resources/prePlanInfo/btn_xiayige_nor.png"),
        entry(ZMenuEntry::submenuOf(0, ZMenuId::ChosenPreplan, "切换到指定预案")
                  .withPicture(":/prePlanInfo/Resources/prePlanInfo/btn_tiaozhuan_nor.png")),
    };
    // One entry per pre-plan, "group-pre-plan", in the order the end-mode choice reads them
    const auto preplans = ZMediaManager::instance()->prePlanGroups();
    for (int i = 0; i < preplans.size(); ++i) {
        const int id = ZMenuId::PreplanGroupFirst + i;
        const QString text = preplans[i].first;
        rows.push_back(choice(id, "", ZDynamicMenu::kTickIcon)
                           .under(ZMenuId::ChosenPreplan)
                           .withText([text] { return text; })
                           .withCheck([this, id] { return menuRowChecked(id); }));
    }
    return rows;
}

void ZPrePlanInfoPage::onProPlanNameEditingFinished()
{
    if (!lineEdit_proPlanName->isModified())
        return;
    lineEdit_proPlanName->setModified(false);
    ZPrePlanMediaItem *preplan = livePrePlan();
    if (!preplan)
        return;
    const QString text = lineEdit_proPlanName->text();
    if (text.isEmpty()) {
        lineEdit_proPlanName->setText(preplan->name());
        return;
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(
        new CmdImpl::Preplan::ModifyPrePlanAttr(preplan->guid(), text, {}, preplan->invokeType())));
}

void ZPrePlanInfoPage::onShortCutEditingFinished(const QString &text)
{
    if (ZPrePlanMediaItem *preplan = livePrePlan())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::BindMainKV(preplan, text)));
}

void ZPrePlanInfoPage::onShortCutUpdate(const QString &text)
{
    if (sender() && sender() != m_prePlan.data())
        return;
    lineEdit_shortCut->setShortcutText(text);
}

void ZPrePlanInfoPage::onOpenModeChanged()
{
    if (ZPrePlanMediaItem *preplan = livePrePlan())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::ModifyPrePlanAttr(
            preplan->guid(), preplan->name(), {}, btnInsert->isChecked() ? 1 : 0)));
}

void ZPrePlanInfoPage::onCutDurationChanged()
{
    if (ZPrePlanMediaItem *preplan = livePrePlan())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::ModifyPrePlanEffTime(
            preplan->guid(), qint64(dbSpin_InDuration->value() * 1000.0),
            qint64(dbSpin_OutDuration->value() * 1000.0))));
}

void ZPrePlanInfoPage::onTimeCodeSendChanged()
{
    ZPrePlanMediaItem *preplan = livePrePlan();
    if (!preplan)
        return;
    const bool send = btn_TimeCodeSend->isChecked();
    zmsg::post<ZMsg::TimeCodeSend>(nullptr, std::make_tuple(preplan, send), false);
    ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::Preplan::ModifyPrePlanTimCodeSend(preplan, send, timeCodeOffsetMs())));
}

void ZPrePlanInfoPage::onTimeCodeEditingFinished()
{
    ZPrePlanMediaItem *preplan = livePrePlan();
    if (!preplan)
        return;
    const qint64 offset = timeCodeOffsetMs();
    zmsg::post<ZMsg::TimeCodeOffset>(nullptr, std::make_tuple(preplan, offset), false);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(
        new CmdImpl::Preplan::ModifyPrePlanTimCodeSend(preplan, btn_TimeCodeSend->isChecked(), offset)));
}

void ZPrePlanInfoPage::onTimeCodeLoopChanged()
{
    ZPrePlanMediaItem *preplan = livePrePlan();
    if (!preplan)
        return;
    const bool loop = btn_TimeCodeLoop->isChecked();
    const qint64 period = timeCodeLoopPeriodMs();
    zmsg::post<ZMsg::TimeCodeLoop>(nullptr, std::make_tuple(preplan, loop, period), false);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::ModifyPrePlanTimCodeLoop(preplan, loop, period)));
}

void ZPrePlanInfoPage::onTimeCodeLoopEditingFinished()
{
    onTimeCodeLoopChanged();
}

void ZPrePlanInfoPage::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::CurrentItem: {
        ZMediaItemBase *node = zmsg::read<ZMsg::CurrentItem>(event);
        m_menuRow = nullptr;
        m_menuFile.clear();
        ZMediaManager *media = ZMediaManager::instance();
        if (node && media->isNodeAlive(node) && node->mediaType() == PrePlanType) {
            setEnabled(true);
            showPrePlan(qobject_cast<ZPrePlanMediaItem *>(node));
            return;
        }
        setEnabled(false);
        clearFileRows();
        label_proPlanName->clear();
        lineEdit_shortCut->setShortcutText(QString());
        lineEdit_proPlanName->clear();
        dbSpin_InDuration->setValue(0);
        dbSpin_OutDuration->setValue(0);
        return;
    }
    case ZMsg::EndModeMenu: {
        ZMediaInfoItem *row = zmsg::read<ZMsg::EndModeMenu>(event);
        if (!row || !m_rows.contains(row))
            return;
        m_menuRow = row;
        m_menuFile = row->record().guid;
        ZDynamicMenu *menu =
            ZMenuManager::instance()->buildContextMenu(QStringLiteral("PrePlanSet"), ZMenuId::PreplanModeMenu, menuRows());
        menu->showAt(QCursor::pos());
        menu->deleteLater();
        return;
    }
    case ZMsg::ItemRemoving:
        if (m_subscribed && names(zmsg::read<ZMsg::ItemRemoving>(event), m_subscribed)) {
            forget(m_subscribed);
            m_menuRow = nullptr;
            m_menuFile.clear();
            m_prePlan = nullptr;
            clearFileRows();
            zmsg::post<ZMsg::BackToFirstPage>(nullptr, 0, true);
        }
        return;
    case ZMsg::ItemRenamed:
        if (ZPrePlanMediaItem *preplan = livePrePlan(); names(zmsg::read<ZMsg::ItemRenamed>(event), preplan))
            lineEdit_proPlanName->setText(preplan->name());
        return;
    case ZMsg::CreatorState:
        if (ZPrePlanMediaItem *preplan = livePrePlan(); names(zmsg::read<ZMsg::CreatorState>(event), preplan))
            showPrePlan(preplan);
        return;
    case ZMsg::LibraryChanged:
        if (ZPrePlanMediaItem *preplan = livePrePlan(); names(zmsg::read<ZMsg::LibraryChanged>(event), preplan))
            showPrePlan(preplan);
        return;
    case ZMsg::ProjectOpened:
        if (ZPrePlanMediaItem *preplan = livePrePlan())
            showPrePlan(preplan);
        return;
    case ZMsg::ProjectClosed:
        clearFileRows();
        return;
    default:
        return;
    }
}
