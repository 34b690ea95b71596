#include "surfaces/shell/freelayout/zfreelayoutwidget.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRegExpValidator>
#include <QRegion>
#include <QTimer>
#include <QTabBar>

#include "actions/commands/cmdsetwindowlayout.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/shell/freelayout/zfreelayoutmanagerwidget.h"
#include "base/common/widgets/zmenu.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "base/common/zobjectseeker.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/common/zuniquename.h"

namespace zfreelayoutwidget {

QString localRoundTrip(const QString &text)
{
    return QString::fromLocal8Bit(text.toLocal8Bit()).trimmed();
}

} // namespace zfreelayoutwidget

ZFreeLayoutWidget::ZFreeLayoutWidget(int options, QWidget *parent)
    : QFrame(parent)
    , m_options(options)
{
    m_nameGenerator = new ZUniqueName(
        tr("自定义布局"), [this](const QString &name) { return m_layoutNames.contains(name); }, QStringLiteral("%1%2"),
        this);
    setObjectName(QStringLiteral("backgroundContainter"));
    setStyleSheet(QStringLiteral("QFrame#backgroundContainter{background:#161619;}"));
    qApp->installEventFilter(this);
    resize(1000, 800);
    setMinimumSize(500, 500);
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, ZMsg::WorkModeSwitched);
    messages->subscribe(this, ZMsg::SettingsChanged);
}

ZFreeLayoutWidget::~ZFreeLayoutWidget()
{
    if (qApp)
        qApp->removeEventFilter(this);
    ZMsgEngine::instance()->removeReceiver(this);
    m_currentItem = nullptr;
}

QString ZFreeLayoutWidget::realTimeName()
{
    return tr("实时布局");
}

QString ZFreeLayoutWidget::preEditName()
{
    return tr("预编布局");
}

QString ZFreeLayoutWidget::systemName()
{
    return tr("系统布局");
}

QString ZFreeLayoutWidget::nameExpression()
{
    return QStringLiteral("^[^-+/%`~\\\\\"!@#$^&*()=|{}':;,\\[\\].<>?【】“”？：；、《》（）—]*$");
}

ZFreeLayoutItem *ZFreeLayoutWidget::addChild(const QString &title, QWidget *content, const Placement &realTimeDefault,
                                             const Placement &preEditDefault)
{
    auto *item = new ZFreeLayoutItem(content, this);
    item->setVisible1(true);
    item->setTitle(title);
    m_realTimeDefaults.insert(item, realTimeDefault);
    m_preEditDefaults.insert(item, preEditDefault);
    m_items.append(item);
    connect(item->ui().tabs, &QTabBar::tabBarClicked, this, [this, item](int index) {
        const QList<ZFreeLayoutItem *> group = slotOf(item);
        if (index >= 0 && index < group.size())
            bringToFront(group.at(index));
        updateSlotTabs();
    });
    scheduleSlotTabs();
    return item;
}

ZFreeLayoutItem *ZFreeLayoutWidget::addFloatChild(const QString &title, QWidget *content, const QRectF &rect)
{
    auto *item = new ZFreeLayoutItem(content, parentWidget());
    item->setVisible1(true);
    item->setTitle(title);
    const qreal w = width();
    const qreal h = height();
    item->setGeometry(QRectF(rect.x() * w, rect.y() * h, rect.width() * w, rect.height() * h).toRect());
    item->raise();
    return item;
}

ZFreeLayoutItem *ZFreeLayoutWidget::freeLayoutItem(int index) const
{
    return m_items.value(index, nullptr);
}

void ZFreeLayoutWidget::setCurrentItem(ZFreeLayoutItem *item)
{
    if (!item) {
        m_currentItem = nullptr;
        return;
    }
    if (item == m_currentItem)
        return;
    ZFreeLayoutItem *old = m_currentItem;
    m_currentItem = item;
    if (old)
        old->update();
    item->raise();
    item->update();
}

QString ZFreeLayoutWidget::uniqueName() const
{
    return m_nameGenerator->uniqueName();
}

void ZFreeLayoutWidget::initialize()
{
    const QString stored = ZConfiger::instance()->getConfigString(QStringLiteral("WindowLayout"));
    const QStringList fields = stored.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (fields.size() == 3 && fields.at(0) == QLatin1String("Lumen") && fields.at(1) == QLatin1String("1.8"))
        loadFromString(fields.at(2));
    else
        useDefaultLayout();
}

void ZFreeLayoutWidget::useLayout(const QString &name)
{
    if (name == systemName()) {
        usePreEditLayout();
        return;
    }
    if (name == preEditName() && !m_savedLayouts.contains(name)) {
        usePreEditLayout();
        return;
    }
    if (name == realTimeName() && !m_savedLayouts.contains(name)) {
        useDefaultLayout();
        return;
    }
    // An unknown name would hide every panel: it changes nothing
    auto found = m_savedLayouts.constFind(name);
    if (found != m_savedLayouts.constEnd())
        fromBuffer(found.value());
}

void ZFreeLayoutWidget::useDefaultLayout()
{
    applyDefaults(m_realTimeDefaults);
}

void ZFreeLayoutWidget::usePreEditLayout()
{
    applyDefaults(m_preEditDefaults);
}

void ZFreeLayoutWidget::applyDefaults(QMap<ZFreeLayoutItem *, Placement> &defaults)
{
    for (ZFreeLayoutItem *item : qAsConst(m_items)) {
        const Placement placement = defaults[item];
        item->setRelativeGeomerty(std::get<0>(placement));
        item->setVisible1(std::get<1>(placement));
        item->setLock(std::get<2>(placement));
    }
}

void ZFreeLayoutWidget::updateLayout(const QString &name, const QByteArray &buffer)
{
    if (name != realTimeName() && name != preEditName() && !m_savedLayouts.contains(name))
        m_layoutNames.append(name);
    m_savedLayouts.insert(name, buffer.isEmpty() ? toBuffer() : buffer);
    storeString();
}

void ZFreeLayoutWidget::refresh(const QStringList &names, const QMap<QString, QString> &renames)
{
    m_layoutNames = names;
    QMap<QString, QByteArray> saved;
    for (const QString &name : names)
        saved.insert(name, m_savedLayouts.value(renames.value(name, name)));
    m_savedLayouts = saved;
    storeString();
}

void ZFreeLayoutWidget::storeString()
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SetWindowLayout(saveToString())));
}

void ZFreeLayoutWidget::setupMenu(QMenu *menu)
{
    if (!menu)
        return;
    const QStringList names = m_layoutNames;
    const QIcon icon(QStringLiteral(":/menu/Resources/menu/icon_null.png"));

    auto *save = new ZMenu(QStringList{tr("保存新布局"), realTimeName(), preEditName()} + names, menu);
    save->setTitle(tr("保存布局"));
    save->setIcon(icon);
    if (names.size() >= 10)
        save->setItemsEnabled(QStringList{tr("保存新布局")}, false);
    connect(save, &ZMenu::clicked, this, [this, names](const QString &text) { onSaveItem(text, names); });

    auto *restore = new ZMenu(QStringList{systemName()} + names, menu);
    restore->setTitle(tr("恢复布局"));
    restore->setIcon(icon);
    connect(restore, &ZMenu::clicked, this, [this](const QString &text) { useLayout(text); });

    auto *manage = new QAction(icon, tr("管理布局"), menu);
    connect(manage, &QAction::triggered, this, &ZFreeLayoutWidget::onManage);

    menu->addMenu(save);
    menu->addMenu(restore);
    menu->addAction(manage);
}

bool ZFreeLayoutWidget::refuseNewName(const QString &text, const QStringList &namesAtBuild)
{
    const QString name = zfreelayoutwidget::localRoundTrip(text);
    QString message;
    if (name.isEmpty())
        message = tr("名字不能为空!");
    else if (namesAtBuild.contains(name) || name == realTimeName() || name == preEditName() || name == systemName())
        message = tr("名字已经存在!");
    if (message.isEmpty())
        return false;
    ZTipDlg::information(this, tr("提示"), message, ZFrameDialog::Ok, ZFrameDialog::Ok);
    return true;
}

void ZFreeLayoutWidget::onSaveItem(const QString &text, const QStringList &namesAtBuild)
{
    if (text == tr("保存新布局")) {
        QRegExpValidator validator{QRegExp(nameExpression())};
        const QString entered = ZFrameDialog::getText(
            this, tr("保存新布局"), tr("获取新名字"), uniqueName(),
            [this, namesAtBuild](const QString &name) { return refuseNewName(name, namesAtBuild); }, &validator);
        const QString name = zfreelayoutwidget::localRoundTrip(entered);
        if (!name.isEmpty())
            updateLayout(name, QByteArray());
        return;
    }
    const int answer = ZTipDlg::question(this, tr("提示"), tr("确认保存到【%1】").arg(text),
                                         ZFrameDialog::Yes | ZFrameDialog::No, ZFrameDialog::Yes);
    if (answer == ZFrameDialog::Yes)
        updateLayout(text, QByteArray());
}

void ZFreeLayoutWidget::onManage()
{
    auto *page = new ZFreeLayoutManagerWidget(nullptr);
    int result = 0;
    {
        ZFrameDialog dialog(tr("管理布局"), page, this, ZFrameDialog::Ok | ZFrameDialog::Cancel, ZFrameDialog::Ok,
                            ZFrameDialog::ResizeFlags(10), false, QMargins(20, 20, 20, 10));
        result = execFrameFor(dialog, nullptr);
        // The page outlives the frame and goes later
        page->setParent(nullptr);
    }
    if (result == ZFrameDialog::Ok)
        refresh(page->layoutNames(), page->renameMap());
    page->deleteLater();
}

void ZFreeLayoutWidget::setForePainter(const std::function<void(QPainter *)> &painter)
{
    Q_UNUSED(painter)
}

bool ZFreeLayoutWidget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        if (watched->parent() == this) {
            auto *item = qobject_cast<ZFreeLayoutItem *>(watched);
            if (item && m_items.contains(item))
                scheduleSlotTabs();
        }
        break;
    default:
        break;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        QObject *found = ObjectSeeker(watched).allAncestors(true).inherits("ZFreeLayoutItem").findOne();
        auto *item = qobject_cast<ZFreeLayoutItem *>(found);
        if (item && !item->property("__freeAttribute").isValid())
            setCurrentItem(item);
    }
    return QFrame::eventFilter(watched, event);
}

void ZFreeLayoutWidget::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::WorkModeSwitched:
        if (ZConfiger::instance()->getConfigBool(QStringLiteral("ChangeLayout")))
            useLayout(ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")) ? realTimeName() : preEditName());
        break;
    case ZMsg::SettingsChanged:
        if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event);
            keys && keys->contains(QStringLiteral("WindowLayout")))
            initialize();
        break;
    default:
        break;
    }
}

void ZFreeLayoutWidget::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (event->size() == event->oldSize() || !relativeRelayout())
        return;
    for (ZFreeLayoutItem *item : qAsConst(m_items))
        item->updateRelativeGeomerty();
}

#include "surfaces/shell/freelayout/zfreelayoutwidget.h"

namespace zfreelayoutslots {

bool isShown(const ZFreeLayoutItem *item)
{
    return item->isVisible() && !item->isHidden();
}

} // namespace zfreelayoutslots

bool ZFreeLayoutWidget::isInSight(const ZFreeLayoutItem *item) const
{
    if (!item || !zfreelayoutslots::isShown(item))
        return false;
    QRegion uncovered(item->geometry());
    const QObjectList &stack = children();
    for (int i = stack.indexOf(const_cast<ZFreeLayoutItem *>(item)) + 1; i > 0 && i < stack.size(); ++i) {
        auto *above = qobject_cast<ZFreeLayoutItem *>(stack.at(i));
        if (above && zfreelayoutslots::isShown(above))
            uncovered -= QRegion(above->geometry());
    }
    return !uncovered.isEmpty();
}

QList<ZFreeLayoutItem *> ZFreeLayoutWidget::slotOf(const ZFreeLayoutItem *item) const
{
    QList<ZFreeLayoutItem *> group;
    if (!item || !zfreelayoutslots::isShown(item))
        return group;
    for (ZFreeLayoutItem *other : m_items) {
        if (zfreelayoutslots::isShown(other) && other->geometry() == item->geometry())
            group.append(other);
    }
    return group;
}

void ZFreeLayoutWidget::bringToFront(ZFreeLayoutItem *item)
{
    if (!item)
        return;
    if (!item->isVisible() || item->isHidden())
        item->setVisible1(true);
    item->raise();
    setCurrentItem(item);
}

void ZFreeLayoutWidget::updateSlotTabs()
{
    m_slotTabsPending = false;
    for (ZFreeLayoutItem *item : m_items) {
        const QList<ZFreeLayoutItem *> group = slotOf(item);
        QStringList titles;
        if (group.size() > 1) {
            for (const ZFreeLayoutItem *member : group)
                titles.append(member->title());
        }
        item->setSlotTitles(titles, group.indexOf(item));
    }
}

void ZFreeLayoutWidget::scheduleSlotTabs()
{
    if (m_slotTabsPending)
        return;
    m_slotTabsPending = true;
    QTimer::singleShot(0, this, &ZFreeLayoutWidget::updateSlotTabs);
}
