#include "surfaces/dialogs/panels/zfiletransferpage.h"
#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/project/document/iprojecttransferpage.h"
#include "surfaces/dialogs/panels/zfiletransferprogressitem.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zorvanecategory.h"
#include "surfaces/dialogs/panels/zfiletransfertoplevelitem.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zstringlistpack.h"
#include "base/core/zmessages.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zfiletransferpage {

constexpr int RowHeight = 32;

// The host row's header: its address and the state of its transfers.
ZFileTransferTopLevelItem *headerOf(QTreeWidget *tree, QTreeWidgetItem *row)
{
    return row ? qobject_cast<ZFileTransferTopLevelItem *>(tree->itemWidget(row, 0)) : nullptr;
}

} // namespace zfiletransferpage

using namespace zfiletransferpage;

ZFileTransferPage::ZFileTransferPage(int mode, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_mode(mode)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZFileTransferPage"));
    resize(283, 458);
    setWindowTitle(tr("ZFileTransferPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("_treeWidget"));
    m_tree->headerItem()->setText(0, QStringLiteral("1"));
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeWidget{background:#0B0B0B;border:none;}"
        "QTreeWidget::item{margin:1px;}"
        "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings"
        "{border-image:none;image:url(:/groupnavi/Resources/GroupNavi/btn_closefile1.png);}"
        "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
        "{border-image:none;image:url(:/groupnavi/Resources/GroupNavi/btn_openfile3.png);}"));
    layout->addWidget(m_tree);
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->expandAll();
    for (int id : {ZMsg::ProjectClosed, ZMsg::TransferFiles, ZMsg::TransferFileStarted,
                   ZMsg::TransferFileDone, ZMsg::TransferProgress, ZMsg::TransferHostDone, ZMsg::SyncStarted})
        ZMsgEngine::instance()->subscribe(this, id);
}

ZFileTransferPage::~ZFileTransferPage()
{
    if (ZMsgEngine *messages = ZMsgEngine::instance())
        messages->removeReceiver(this);
}

QString ZFileTransferPage::transferStateText(int state)
{
    switch (state) {
    case 0:
        return tr("传输中");
    case 1:
        return tr("传输完成");
    case 2:
        return tr("传输失败");
    case 3:
        return tr("空间不足");
    case 4:
        return tr("连接断开");
    case 5:
        return tr("目标创建失败");
    case 6:
        return tr("请求超时");
    default:
        return QString();
    }
}

void ZFileTransferPage::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ProjectClosed:
    case ZMsg::SyncStarted:
        clear();
        return;
    case ZMsg::TransferFiles:
        if (const auto files = zmsg::read<ZMsg::TransferFiles>(event))
            addFiles(files->first, files->second);
        return;
    case ZMsg::TransferFileDone:
        if (const auto done = zmsg::read<ZMsg::TransferFileDone>(event))
            fileFinished(std::get<0>(*done), std::get<1>(*done), std::get<2>(*done), std::get<3>(*done));
        return;
    case ZMsg::TransferHostDone:
        if (const auto host = zmsg::read<ZMsg::TransferHostDone>(event))
            hostFinished(*host);
        return;
    case ZMsg::TransferProgress:
        if (const auto progress = zmsg::read<ZMsg::TransferProgress>(event))
            updateProgressValue(std::get<0>(*progress), std::get<1>(*progress), std::get<2>(*progress),
                                std::get<3>(*progress));
        return;
    default:
        ZDialogContentBase::customEvent(event);
        return;
    }
}

void ZFileTransferPage::clear()
{
    m_tree->clear();
    m_rowsByHost.clear();
    m_statesByHost.clear();
    m_hostStates.clear();
    m_pausedHosts.clear();
}

void ZFileTransferPage::addFiles(const QString &host, const QStringList &files)
{
    if (files.isEmpty())
        return;
    QTreeWidgetItem *row = findHostRow(host);
    if (row)
        setHostState(host, 0);
    else
        row = findOrCreateHostRow(host);
    for (const QString &file : files) {
        if (findFileRow(file, row))
            continue;
        auto info = TransferFileInfoPtr::create();
        info->name = file;
        if (ZMediaItemBase *media = ZMediaManager::instance()->findItemByPath(file))
            info->thumbnail = media->thumbnail();
        addChildItem(info, row);
    }
}

QTreeWidgetItem *ZFileTransferPage::findHostRow(const QString &host) const
{
    QTreeWidgetItem *found = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_tree->topLevelItem(i);
        if (row->data(0, Qt::UserRole).toString() == host)
            found = row;
    }
    return found;
}

QTreeWidgetItem *ZFileTransferPage::findOrCreateHostRow(const QString &host)
{
    if (QTreeWidgetItem *row = findHostRow(host))
        return row;
    const QString address = ZSDNetwork::instance()->nodeData(host).address.toString();
    auto *row = new QTreeWidgetItem;
    row->setData(0, Qt::UserRole, host);
    row->setFirstColumnSpanned(true);
    m_tree->addTopLevelItem(row);
    auto *header = new ZFileTransferTopLevelItem(QStringLiteral("IP: ") + address);
    ZUILIB::ZToolButton *retry = header->retryButton();
    retry->setText(tr("重试"));
    ZUILIB::setButtonImageFile(retry, QStringLiteral(":/settingPanel/Resources/settingPanel/btn_fanye_dis_nor_hot_pre.png"));
    retry->setFixedSize(52, 30);
    retry->hide();
    connect(retry, &QAbstractButton::clicked, this, &ZFileTransferPage::onBtnRetryClicked);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, host, header](const QPoint &at) { showHostMenu(host, header->mapToGlobal(at)); });
    m_tree->setItemWidget(row, 0, header);
    row->setExpanded(true);
    row->setSizeHint(0, QSize(row->sizeHint(0).width(), RowHeight));
    m_hostStates.insert(host, 0);
    return row;
}

QTreeWidgetItem *ZFileTransferPage::findFileRow(const QString &file, QTreeWidgetItem *hostRow) const
{
    if (!hostRow)
        return nullptr;
    const auto list = m_rowsByHost.constFind(hostRow->data(0, Qt::UserRole).toString());
    if (list == m_rowsByHost.constEnd())
        return nullptr;
    for (const TransferFileInfoPtr &info : *list) {
        if (info->name == file)
            return info->treeItem;
    }
    return nullptr;
}

QTreeWidgetItem *ZFileTransferPage::addChildItem(const TransferFileInfoPtr &info, QTreeWidgetItem *hostRow)
{
    if (!hostRow) {
        qCDebug(zorvaneCategory) << "ZFileTransferPage::addChildItem" << 350 << "parentWidgetItem is nullptr.";
        return nullptr;
    }
    if (QTreeWidgetItem *existing = findFileRow(info->name, hostRow))
        return existing;
    const QString host = hostRow->data(0, Qt::UserRole).toString();
    auto list = m_rowsByHost.find(host);
    if (list != m_rowsByHost.end()) {
        const bool known = std::any_of(list->cbegin(), list->cend(),
                                       [&](const TransferFileInfoPtr &other) { return other->name == info->name; });
        if (!known) {
            list->append(info);
            m_statesByHost[host].insert(info.data(), 0);
        }
    } else {
        m_rowsByHost.insert(host, {info});
        m_statesByHost.insert(host, {{info.data(), 0}});
    }
    auto *item = new QTreeWidgetItem(hostRow);
    item->setSizeHint(0, QSize(item->sizeHint(0).width(), RowHeight));
    info->treeItem = item;
    auto *progress = new ZFileTransferProgressItem(info, m_tree);
    m_tree->setItemWidget(item, 0, progress);
    item->setFirstColumnSpanned(true);
    info->progressWidget = progress;
    return item;
}

TransferFileInfoPtr ZFileTransferPage::fileInfo(const QString &host, const QString &file) const
{
    for (const TransferFileInfoPtr &info : m_rowsByHost.value(host)) {
        if (info->name == file)
            return info;
    }
    return TransferFileInfoPtr();
}

int ZFileTransferPage::hostState(const QString &host) const
{
    return m_hostStates.value(host, -1);
}

void ZFileTransferPage::updateProgressValue(const QString &host, const QString &file, qint64 progress, qint64 speed)
{
    const TransferFileInfoPtr info = fileInfo(host, file);
    if (!info)
        return;
    qCDebug(zorvaneCategory) << "ZFileTransferPage::updateProgressValue" << 243 << "\t progress===" << progress << "\t speed==="
             << speed;
    info->progress = qBound<qint64>(0, progress, 100);
    info->speed = speed;
    if (info->progressWidget)
        info->progressWidget->update();
}

void ZFileTransferPage::fileFinished(const QString &host, const QString &file, bool succeeded, int error)
{
    if (succeeded) {
        updateProgressValue(host, file, 100, 0);
        setFileState(host, file, 1);
        return;
    }
    if (const TransferFileInfoPtr info = fileInfo(host, file)) {
        info->failed = true;
        if (info->progressWidget)
            info->progressWidget->update();
    }
    static const QMap<int, int> states{{0, 2}, {1, 3}, {2, 5}, {3, 6}};
    if (states.contains(error))
        setFileState(host, file, states.value(error));
}

void ZFileTransferPage::setFileState(const QString &host, const QString &file, int state)
{
    const auto states = m_statesByHost.find(host);
    if (states != m_statesByHost.end()) {
        for (auto it = states->begin(); it != states->end(); ++it) {
            if (it.key()->name == file)
                it.value() = state;
        }
    }
    if (const TransferFileInfoPtr info = fileInfo(host, file)) {
        info->state = state;
        if (info->progressWidget)
            info->progressWidget->update();
    }
}

void ZFileTransferPage::hostFinished(const QString &host)
{
    const auto states = m_statesByHost.constFind(host);
    if (states == m_statesByHost.constEnd())
        return;
    // A full target wins over any other failure; the map's order must not decide
    int hostState = 1;
    for (int state : *states) {
        if (state == 3) {
            hostState = 3;
            break;
        }
        if (state != 1)
            hostState = 2;
    }
    setHostState(host, hostState);
}

void ZFileTransferPage::setHostState(const QString &host, int state)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_tree->topLevelItem(i);
        if (row->data(0, Qt::UserRole).toString() != host)
            continue;
        if (ZFileTransferTopLevelItem *header = headerOf(m_tree, row)) {
            header->setState(state);
            header->retryButton()->setVisible(state > 1 && m_mode == 8);
        }
        m_hostStates.insert(host, state);
    }
    if (state != 0)
        m_pausedHosts.remove(host);
    if (state == 1)
        emit transferCompleteSignal();
}

QMenu *ZFileTransferPage::showHostMenu(const QString &host, const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool paused = m_pausedHosts.contains(host);
    QAction *action = menu->addAction(paused ? tr("继续传输") : tr("暂停传输"));
    // Only a host whose transfers still run can be held
    action->setEnabled(m_hostStates.value(host, -1) == 0);
    connect(action, &QAction::triggered, this, [this, host, paused]() {
        if (paused)
            m_pausedHosts.remove(host);
        else
            m_pausedHosts.insert(host);
        ZSDNetwork::instance()->pauseTransfer(host, !paused);
    });
    menu->popup(globalPos);
    return menu;
}

void ZFileTransferPage::onBtnRetryClicked()
{
    QObject *origin = sender();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_tree->topLevelItem(i);
        ZFileTransferTopLevelItem *header = headerOf(m_tree, row);
        if (!header || header->retryButton() != origin)
            continue;
        retryHost(row->data(0, Qt::UserRole).toString());
        return;
    }
}

void ZFileTransferPage::retryHost(const QString &host)
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->connectionNames(8).contains(host))
        return;
    network->abortTransfer(host);
    if (QTreeWidgetItem *row = findHostRow(host)) {
        for (QTreeWidgetItem *child : row->takeChildren())
            delete child;
    }
    m_rowsByHost[host].clear();
    m_statesByHost[host].clear();
    ZProjectManager *projects = ZProjectManager::instance();
    network->sendCommandTo(host, 11002, projects->syncPack());
    ZDataPack check;
    writeStringListToPack({projects->projectGuid()}, check);
    zmsg::post<ZMsg::HostSyncBegin>(nullptr, false);
    const QVariant same = network->requestAndWait(host, 10007, check, true, 120000);
    zmsg::post<ZMsg::HostSyncEnd>(nullptr, false);
    const bool confirmed = same.isValid() && same.toString() != QLatin1String("__Timeout") && same.toBool();
    if (!confirmed) {
        ZTipDlg::warning(nullptr, tr("警告"), tr("同步工程超时，请重试"));
        return;
    }
    const QStringList missing = network->requestAndWait(host, 10009, ZDataPack(), false, 10000).toStringList();
    if (!missing.isEmpty())
        network->sendFiles(host, missing);
}

void installProjectTransferPage()
{
    // A pushed project's "更新" dialog shows this page.
    installProjectTransferPageMaker([](const std::function<void()> &done) -> ZDialogContentBase * {
        auto *page = new ZFileTransferPage(22, nullptr);
        QObject::connect(page, &ZFileTransferPage::transferCompleteSignal, page, done);
        return page;
    });
}
