#include "surfaces/mediapanels/zprogreamlistdispitem.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>

#include "actions/commands/cmdremoveprogram.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "base/toolkit/widgets/zlineedit.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/show/st_programfileinfostru.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zpreplanflows.h"
#include "model/media/zmediatypes.h"

namespace zprogreamlistdispitem {
constexpr int PrePlanType = MT_PrePlan;
constexpr int MaxNameLength = 128;
const char *const ButtonPictures[2][3] = {
    {":/project/Resources/project/btn_chabo_dis_nor_hot_pre.png",
     ":/project/Resources/project/btn_diaoyong_dis_nor_hot_pre.png",
     ":/project/Resources/project/btn_jinzhichabo_dis_nor_hot_pre.png"},
    {":/project/Resources/project/btn_chabo_dis_nor_hot_pre.png",
     ":/project/Resources/project/btn_diaoyong2_dis_nor_hot_pre.png",
     ":/project/Resources/project/btn_chexiaodiaoyong_dis_nor_hot_pre.png"},
};
const char *const KvMarks[3] = {":/control/Resources/control/icon_redzhukv.png",
                                ":/control/Resources/control/icon_greenzhukv.png",
                                ":/control/Resources/control/icon_yellowzhukv.png"};
} // namespace zprogreamlistdispitem

ZProgreamListDispItem::ZProgreamListDispItem(QListWidgetItem *listItem, QWidget *container)
    : ZProgramLibItemWidget(container, nullptr), m_listItem(listItem)
{
    setObjectName(QStringLiteral("ZProgreamListDispItem"));
    resize(608, 32);
    setFixedHeight(32);
    // The look comes from the inner list's sheet (ZProgreamListDispItem::styleSheetRules): one
    // sheet per row, not four per entry
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->setSpacing(9);
    layout->setContentsMargins(15, 0, 0, 0);
    layout->addItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto label = [this](const char *name, int width, int height) {
        auto *made = new QLabel(this);
        made->setObjectName(QLatin1String(name));
        made->setFixedSize(width, height);
        return made;
    };
    m_useFlag = label("useflg", 18, 15);
    m_thumb = label("thumbl", 48, 28);
    m_name = label("name", 145, 32);
    m_kvShortcut = label("kvshortcut", 18, 14);
    m_shortcut = label("shortcut", 22, 22);
    m_shortcut->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_useFlag);
    layout->addWidget(m_thumb);
    layout->addWidget(m_name);
    layout->addWidget(m_kvShortcut);
    layout->addItem(new QSpacerItem(12, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->addWidget(m_shortcut);
    layout->addItem(new QSpacerItem(12, 11, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *buttons = new QHBoxLayout(frame);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto button = [frame, buttons](const char *name, const QString &tip) {
        auto *made = new ZUILIB::ZToolButton(frame);
        made->setObjectName(QLatin1String(name));
        made->setFixedSize(22, 22);
        made->setToolTip(tip);
        made->hide();
        buttons->addWidget(made);
        return made;
    };
    m_insert = button("insert", tr("插播"));
    m_push = button("push", tr("调用"));
    m_push->setIconSize(QSize(16, 16));
    m_revoke = button("revoke", tr("停用"));
    layout->addWidget(frame);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Nothing is polished yet: the property alone is enough
    for (QLabel *colored : {m_name, m_shortcut})
        colored->setProperty("broken", false);
}

ZLineEdit *ZProgreamListDispItem::nameEditor() const
{
    if (m_edit)
        return m_edit;
    // Made on first use: most entries are never renamed
    auto *self = const_cast<ZProgreamListDispItem *>(this);
    auto *edit = new ZLineEdit(self);
    edit->setObjectName(QStringLiteral("lineEdit"));
    edit->setFixedSize(145, 32);
    edit->hide();
    if (auto *box = qobject_cast<QBoxLayout *>(self->layout()))
        box->insertWidget(box->indexOf(m_name), edit);
    // Only the editor's keys concern the entry
    edit->installEventFilter(self);
    self->m_edit = edit;
    if (m_commitsRename)
        self->connectEditor();
    return edit;
}

void ZProgreamListDispItem::connectEditor()
{
    auto deferCommit = [this] {
        m_edit->blockSignals(true);
        QTimer::singleShot(10, this, &ZProgreamListDispItem::commitRename);
    };
    connect(m_edit, &QLineEdit::editingFinished, this, deferCommit);
    connect(m_edit, &ZLineEdit::focusOut, this, deferCommit);
}

ZProgreamListDispItem::~ZProgreamListDispItem()
{
    delete m_listItem;
}

void ZProgreamListDispItem::setMediaItem(ZMediaItemBase *item)
{
    ZProgramLibItemWidget::setMediaItem(item);
    if (!item)
        return;
    if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item); preplan && item->mediaType() == zprogreamlistdispitem::PrePlanType) {
        connect(preplan, &ZPrePlanMediaItem::shortCutChangedSignal, this, &ZProgreamListDispItem::onShortCutChanged);
        connect(preplan, &ZPrePlanMediaItem::kvShortCutChangedSignal, this, &ZProgreamListDispItem::onKvShortCutChanged);
        connect(preplan, &ZPrePlanMediaItem::usingStateChanged, this, &ZProgreamListDispItem::onUsingStateChanged);
        connect(preplan, &ZPrePlanMediaItem::invokeTypeChanged, this, &ZProgreamListDispItem::onInvokeTypeChanged);
        connect(m_push, &QAbstractButton::clicked, this, [this] {
            if (ZPrePlanMediaItem *bound = program()) {
                const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
                ZPrePlanFlows::openPrePlan(bound, zprogramlib::workingStage(), real ? 1 : 0, false);
            }
        });
        connect(m_insert, &QAbstractButton::clicked, this, [this] {
            if (ZPrePlanMediaItem *bound = program())
                ZPrePlanFlows::openPrePlan(bound, zprogramlib::workingStage(), 1, false);
        });
        m_commitsRename = true;
        if (m_edit)
            connectEditor();
        connect(m_revoke, &QAbstractButton::clicked, this, &ZProgreamListDispItem::revokeOnCurrentStage);
        onUsingStateChanged();
        onKvShortCutChanged();
        m_shortcut->setText(preplan->shortcut());
        onInvokeTypeChanged();
        const int kind = preplan->dataType();
        if (kind == 1 || kind == 2) {
            ZUILIB::setButtonImageFile(m_insert, QLatin1String(zprogreamlistdispitem::ButtonPictures[kind - 1][0]));
            ZUILIB::setButtonImageFile(m_push, QLatin1String(zprogreamlistdispitem::ButtonPictures[kind - 1][1]));
            ZUILIB::setButtonImageFile(m_revoke, QLatin1String(zprogreamlistdispitem::ButtonPictures[kind - 1][2]));
        }
    }
    connect(item, &ZMediaItemBase::thumbnailChangedSignal, this, &ZProgreamListDispItem::onItemThumbChanged,
            Qt::QueuedConnection);
    connect(item, &ZMediaItemBase::nameChanged, this, &ZProgreamListDispItem::mediaItemNameChanged);
    connect(item, &ZCoreMediaCreator::initStateChangedSignal, this, &ZProgreamListDispItem::onMediaStateChanged);
    connect(item, &ZCoreMediaCreator::sourceStateChangedSignal, this, &ZProgreamListDispItem::onMediaStateChanged);
    connect(item, &ZMediaItemBase::visibleChanged, this, [this](bool visible) {
        if (m_listItem)
            m_listItem->setHidden(!visible);
    });
    onItemThumbChanged();
    ZMsgEngine::instance()->subscribe(this, ZMsg::CreatorState);
    mediaItemNameChanged();
}

void ZProgreamListDispItem::startRename()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    setEnterEnabled(false);
    m_name->hide();
    ZLineEdit *edit = nameEditor();
    edit->setText(item->name());
    edit->show();
    edit->setFocus();
}

QList<ZProgramLibItemWidget *> ZProgreamListDispItem::selectedWidgets() const
{
    return ZProgramLibItemWidget::selectedWidgets();
}

void ZProgreamListDispItem::commitRename()
{
    ZLineEdit *edit = nameEditor();
    const QString text = edit->text().trimmed();
    ZMediaItemBase *item = mediaItem();
    // The edit ends first: a message box below runs an event loop in which the entry may go
    m_name->show();
    edit->hide();
    edit->blockSignals(false);
    setEnterEnabled(true);
    if (text.isEmpty()) {
        ZTipDlg::warning(nullptr, tr("节目名称不能为空"), tr("节目名称不能为空"), ZTipDlg::Ok, ZTipDlg::Ok);
        return;
    }
    if (!item)
        return;
    for (ZMediaItemBase *other : ZMediaManager::instance()->itemsOfTypes(zprogreamlistdispitem::PrePlanType)) {
        auto *preplan = qobject_cast<ZPrePlanMediaItem *>(other);
        if (other == item || (preplan && preplan->inHiddenGroup()))
            continue;
        if (other->name() == text) {
            ZTipDlg::warning(nullptr, tr("节目名称重复"), tr("与其他节目名称相同"), ZTipDlg::Ok, ZTipDlg::Ok);
            return;
        }
    }
    if (text != item->name())
        ZUserCallerImpl::instance()->renameMedia(item->guid(), text.left(zprogreamlistdispitem::MaxNameLength));
}

void ZProgreamListDispItem::setEnterEnabled(bool enabled)
{
    auto *view = page();
    if (view && view->shortcutHandler())
        view->shortcutHandler()->setEnabled(QStringLiteral("Enter"), enabled);
}

void ZProgreamListDispItem::mediaItemNameChanged()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    ZMediaGroup *folder = item->parentGroup();
    const int folderNumber = folder ? folder->indexInParent() + 1 : 0;
    m_name->setText(QStringLiteral("%1.%2  %3").arg(folderNumber).arg(item->indexInParent() + 1).arg(item->name()));
    m_name->setToolTip(item->name());
}

void ZProgreamListDispItem::onItemThumbChanged()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    const int init = item->initState();
    if (item->sourceState() == 6 || init == 4 || init == 1)
        m_thumb->setPixmap(item->displayThumbnail());
    else if (init == 2 || init == 3) {
        // No picture yet: nothing to scale
        const QPixmap thumbnail = item->displayThumbnail();
        m_thumb->setPixmap(thumbnail.isNull()
                               ? thumbnail
                               : thumbnail.scaled(48, 28, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

void ZProgreamListDispItem::onShortCutChanged(const QString &text)
{
    m_shortcut->setText(text);
}

void ZProgreamListDispItem::onKvShortCutChanged()
{
    ZPrePlanMediaItem *preplan = program();
    if (!preplan)
        return;
    const int key = preplan->kvShortcut();
    if (key < -1 || key > 2)
        return;
    m_kvShortcut->setPixmap(key < 0 ? QPixmap() : QPixmap(QLatin1String(zprogreamlistdispitem::KvMarks[key])));
    m_kvShortcut->setProperty("kvKey", key);
    m_kvShortcut->show();
}

void ZProgreamListDispItem::onMediaStateChanged() {}

void ZProgreamListDispItem::onUsingStateChanged()
{
    ZPrePlanMediaItem *preplan = program();
    if (!preplan)
        return;
    const int bits = preplan->usingState();
    const bool output = bits & 5;
    const bool preedit = bits & 10;
    QString picture;
    if (output && preedit)
        picture = QStringLiteral(":/project/Resources/project/icon_yubianshishi.png");
    else if (output)
        picture = QStringLiteral(":/project/Resources/project/icon_shishi.png");
    else if (preedit)
        picture = QStringLiteral(":/project/Resources/project/icon_yubian.png");
    m_useFlag->setPixmap(picture.isEmpty() ? QPixmap() : QPixmap(picture));
    m_useFlag->setProperty("usePicture", picture);
    onInvokeTypeChanged();
}

void ZProgreamListDispItem::onInvokeTypeChanged()
{
    ZPrePlanMediaItem *preplan = program();
    if (!preplan)
        return;
    const bool onStage = preplan->instanceOnStage(zprogramlib::workingStage(), true) != nullptr;
    const int d = preplan->dataType();
    const int t = preplan->invokeType();
    if (onStage) {
        const bool call = t == 0 && d == 1;
        m_push->setVisible(call);
        m_push->setEnabled(call);
        m_insert->setVisible(t == 1 && d == 1);
        m_insert->setEnabled(false);
        m_revoke->setVisible(d == 2);
    } else {
        m_push->setVisible(t == 0);
        m_push->setEnabled(true);
        m_insert->setVisible(t == 1);
        m_insert->setEnabled(true);
        m_revoke->setVisible(false);
    }
}

void ZProgreamListDispItem::revokeOnCurrentStage()
{
    ZPrePlanMediaItem *preplan = program();
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    ZPrePlanMediaItem *source = preplan && stage ? preplan->instanceOnStage(stage, true) : nullptr;
    if (!source)
        return;
    QPointer<ZPrePlanMediaItem> guard(source);
    for (ZProgramItem *open : source->programs(false)) {
        if (open && open->renderStage() == stage)
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::RemoveProgram(open)));
    }
    if (guard)
        guard->updateUsingState();
}

bool ZProgreamListDispItem::isBroken(ZMediaItemBase *item)
{
    return item && (item->sourceState() == 6 || item->initState() == 4);
}

void ZProgreamListDispItem::setRed(bool red)
{
    if (m_name->property("broken").toBool() == red && m_name->property("broken").isValid())
        return;
    for (QLabel *label : {m_name, m_shortcut}) {
        label->setProperty("broken", red);
        // The sheet's property rule applies on a new polish
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

QString ZProgreamListDispItem::styleSheetRules()
{
    return QStringLiteral("ZProgreamListDispItem{background-color: transparent;}"
                          "ZProgreamListDispItem QLineEdit#lineEdit{background-color: rgb(8, 8, 8);}"
                          "ZProgreamListDispItem QLabel#name,ZProgreamListDispItem QLabel#shortcut"
                          "{color:white;background:transparent;}"
                          "ZProgreamListDispItem QLabel#name[broken=\"true\"],"
                          "ZProgreamListDispItem QLabel#shortcut[broken=\"true\"]{color:red;background:transparent;}");
}

void ZProgreamListDispItem::customEvent(QEvent *event)
{
    ZPrePlanMediaItem *reported = zmsg::read<ZMsg::CreatorState>(event);
    ZPrePlanMediaItem *preplan = program();
    // Another pre-plan's report leaves this entry's colour as it is
    if (!reported || !preplan || reported != preplan)
        return;
    bool red = false;
    ZMediaManager *manager = ZMediaManager::instance();
    for (const auto &info : preplan->fileInfos()) {
        if (info && isBroken(manager->findItem(info->resourceid))) {
            red = true;
            break;
        }
    }
    setRed(red);
}

bool ZProgreamListDispItem::eventFilter(QObject *watched, QEvent *event)
{
    if (m_edit && watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            event->ignore();
    }
    return ZProgramLibItemWidget::eventFilter(watched, event);
}
