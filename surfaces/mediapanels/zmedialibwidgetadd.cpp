#include <QDir>
#include <QPointer>

#include "kinds/bridge/browser/cmdaddwebbrowser.h"
#include "actions/media/cmdmediaaddfile.h"
#include "kinds/items/device/zaddcapturemediadlg.h"
#include "kinds/items/http/zaddhttpmediadlg.h"
#include "model/media/zcapturedevices.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zgroupnaviwidget.h"
#include "kinds/items/http/zhttpmediaitem.h"
#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/dialogs/media/zmediaaddcommands.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zusercallerimpl.h"
#include "base/common/widgets/zfiledialogs.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {

int fileTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::PlainFile);
}

int replaceableTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::FileReplaceable);
}

QString lastOpenDir()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("LastOpenDir"));
}

QString extensionList(int mediaType)
{
    QString text;
    for (const QString &extension : ZMediaManager::extensionsOfType(mediaType))
        text += QStringLiteral(" *.") + extension;
    return text;
}

QStringList runDefaultChooser(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                              int mode)
{
    if (mode == 1) {
        const QString chosen = ZFileDialogs::existingDirectory(parent, title, folder,
                                                               QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks,
                                                               ZFileDialogs::Fallback::Videos);
        return chosen.isEmpty() ? QStringList() : QStringList{chosen};
    }
    return ZFileDialogs::openFileNames(parent, title, folder, filter, ZFileDialogs::Fallback::Videos);
}

ZMediaLibWidget::FileChooser &chooser()
{
    static ZMediaLibWidget::FileChooser current = runDefaultChooser;
    return current;
}

QStringList newGuids(int count)
{
    QStringList guids;
    for (int i = 0; i < count; ++i)
        guids << ZSafeObjectRegistry::createGuid();
    return guids;
}

void queueAddFile(const QString &groupGuid, const QStringList &paths)
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(groupGuid, paths, newGuids(paths.size()), -1)));
}

} // namespace

void ZMediaLibWidget::setFileChooser(const FileChooser &fileChooser)
{
    chooser() = fileChooser ? fileChooser : FileChooser(runDefaultChooser);
}

QString ZMediaLibWidget::mediaFileFilter()
{
    const QString video = extensionList(1);
    const QString audio = extensionList(2);
    const QString picture = extensionList(4);
    return tr("支持的文件") + "(" + video + audio + picture + ");;" + tr("视频") + "(" + video + ");;" + tr("音频")
        + "(" + audio + ");;" + tr("图片") + "(" + picture + ")" + ";;" + tr("所有文件") + "(*.*)";
}

QString ZMediaLibWidget::officeFileFilter()
{
    return QStringLiteral("Office(") + extensionList(MT_PPT) + extensionList(MT_Word) + extensionList(MT_Excel)
        + extensionList(MT_PDF) + QStringLiteral(")");
}

ZMediaGroup *ZMediaLibWidget::targetGroup() const
{
    return m_currentTab ? m_currentTab->targetGroup() : nullptr;
}

bool ZMediaLibWidget::guardPlayList() const
{
    ZMediaContainerBase *view = currentContainer();
    return view && view->group() && view->group()->groupType() == 2;
}

bool ZMediaLibWidget::chooseAndQueueFiles(const QString &filter)
{
    const QStringList paths = chooser()(this, tr("选择文件"), lastOpenDir(), filter, 0);
    ZMediaGroup *target = targetGroup();
    if (!target)
        return false;
    if (!paths.isEmpty())
        queueAddFile(target->guid(), paths);
    return true;
}

bool ZMediaLibWidget::menufun_addFileMedia()
{
    const int type = m_currentGroup ? m_currentGroup->groupType() : 0;
    if (type != 1 && type != 32)
        return false;
    return chooseAndQueueFiles(mediaFileFilter());
}

bool ZMediaLibWidget::menufun_addOfficeMedia()
{
    if (guardPlayList())
        return true;
    return chooseAndQueueFiles(officeFileFilter());
}

bool ZMediaLibWidget::menufun_addPDF()
{
    const QStringList paths = chooser()(this, tr("选择PDF文件"), lastOpenDir(), QStringLiteral("PDF(*.pdf)"), 0);
    ZMediaGroup *target = targetGroup();
    for (const QString &path : paths) {
        if (!target || !ZMediaManager::mediaTypeOfFile(path))
            continue;
        ZConfiger::instance()->setConfigValue(QStringLiteral("LastOpenDir"), QFileInfo(path).absolutePath());
        queueAddFileCommand(target->guid(), path, ZSafeObjectRegistry::createGuid());
    }
    return true;
}

bool ZMediaLibWidget::menufun_addFolder()
{
    if (!(m_acceptMediaTypes & fileTypes()))
        return true;
    const QStringList chosen = chooser()(this, tr("选择文件夹"), lastOpenDir(), QString(), 1);
    if (chosen.isEmpty())
        return true;
    // The folder goes into the group whose page the command came from, else the media group
    ZMediaGroup *group = m_currentGroup;
    if (!group || !(quint64(group->groupType()) & 0x21))
        group = ZMediaManager::instance()->topGroup(1);
    auto *top = group ? qobject_cast<ZMediaGroup *>(ZMediaNode::topLevelNode(group)) : nullptr;
    if (ZTabContainerWidget *page = top ? m_pages.value(top) : nullptr)
        page->importFolder(chosen.first());
    QDir parent(chosen.first());
    parent.cdUp();
    ZConfiger::instance()->setConfigValue(QStringLiteral("LastOpenDir"), parent.absolutePath());
    return true;
}

bool ZMediaLibWidget::menufun_addGroup()
{
    ZMediaManager *manager = ZMediaManager::instance();
    for (int number = m_groupNavi->count(); number <= 99; ++number) {
        const QString name = tr("标签") + QString::number(number);
        if (manager->hasTopGroupNamed(name))
            continue;
        ZUserCallerImpl::instance()->addMediaGroup(ZSafeObjectRegistry::createGuid(), name, 32, QString(), nullptr,
                                                   false, true);
        return true;
    }
    return true;
}

bool ZMediaLibWidget::menufun_deleteGroup()
{
    if (!m_currentGroup || m_currentGroup->groupType() == 8)
        return false;
    if (m_currentGroup->childCount() > 0) {
        ZTipDlg::warning(this, tr("删除标签"), tr("标签下存在素材，无法删除!"), ZFrameDialog::Ok);
        return false;
    }
    // Through the user layer's command, so the other hosts delete it too; it runs from the queue
    ZUserCallerImpl::instance()->deleteMediaGroup(m_currentGroup->guid());
    return true;
}

bool ZMediaLibWidget::menufun_renameGroup()
{
    // The rows take no double click (rename is off for each); the menu's entry opens the editor
    if (ZGroupNaviItem *item = m_groupNavi->currentItem())
        item->openNameEditor();
    return true;
}

bool ZMediaLibWidget::menufun_addHttpFile()
{
    if (guardPlayList())
        return true;
    auto *content = new ZAddHttpMediaDlg;
    ZFrameDialog dialog(tr("网络地址"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                        this, false);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return true;
    QString address;
    dialog.getResult(&address);
    address = address.trimmed();
    if (address.isEmpty())
        return true;
    if (!ZHttpMediaItem::checkAddress(address, this))
        return false;
    ZMediaGroup *target = targetGroup();
    if (target)
        queueAddNetLiveStreamCommand(ZSafeObjectRegistry::createGuid(), target->guid(), address);
    return true;
}

bool ZMediaLibWidget::menufun_addBrowser()
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddWebBrowser(ZSafeObjectRegistry::createGuid(), targetGroup())));
    return true;
}

bool ZMediaLibWidget::menufun_addCaptureMedia()
{
    if (guardPlayList())
        return true;
    refreshCaptureDevices();
    QList<st_DeckLinkDevStru> deckLinks;
    enumDeckLinkDevices(deckLinks);
    if (videoInputDevices().isEmpty() && deckLinks.isEmpty()) {
        ZTipDlg::warning(this, tr("添加采集设备"), tr("无可用采集设备"), ZFrameDialog::Ok);
        return false;
    }
    auto *content = new ZAddCaptureMediaDlg(this);
    ZFrameDialog dialog(tr("采集卡设备"), content,
                        ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), this, false);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return true;
    st_CaptureDevResultStru result;
    dialog.getResult(&result);
    if (result.videoDevice.isEmpty())
        return true;
    const QStringList texts = result.toList();
    if (ZMediaItemBase *known = knownCaptureItem(texts.at(1))) {
        zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{known}, true);
        return true;
    }
    // Name, video path, audio path, other information and parameters
    if (ZMediaGroup *target = targetGroup())
        ZPanelCommands::postAddCaptureDevice(target->guid(), texts);
    return true;
}

ZMediaItemBase *ZMediaLibWidget::knownCaptureItem(const QString &deviceText)
{
    const QStringList parts = deviceText.split(QStringLiteral("***"));
    if (parts.size() != 3)
        return nullptr;
    QString middle = parts.at(1);
    middle.replace(QLatin1Char(':'), QLatin1Char('_'));
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(MT_CaptureCard)) {
        auto *device = qobject_cast<ZDeviceMediaItem *>(item);
        if (!device)
            continue;
        if (item->path().contains(middle) && device->videoFriendlyName() == parts.at(2))
            return item;
    }
    return nullptr;
}

bool ZMediaLibWidget::menufun_addSubTreeNode()
{
    if (!(m_acceptMediaTypes & fileTypes()) || !m_currentTab)
        return false;
    return m_currentTab->addSubTreeNode() != nullptr;
}

bool ZMediaLibWidget::menufun_insertTreeNode()
{
    return m_currentTab ? m_currentTab->insertTreeNode() != 0 : false;
}

bool ZMediaLibWidget::menufun_replaceMedia()
{
    if (!(m_acceptMediaTypes & replaceableTypes()) || !m_currentTab)
        return true;
    ZMediaItemBase *item = nullptr;
    const QList<ZMediaItemBase *> selected = m_currentTab->selectedItems();
    if (!selected.isEmpty())
        item = selected.first();
    if (!item)
        return true;
    // The item may go while the chooser is open or the hosts are waited for (a peer's command,
    // an undo from a tablet)
    const QPointer<ZMediaItemBase> guard(item);
    const QString guid = item->guid();
    const QString filter = extensionList(item->mediaType());
    const QStringList paths = chooser()(this, tr("选择") + ZMediaManager::typeName(item->mediaType()), lastOpenDir(),
                                        filter, 0);
    for (const QString &path : paths) {
        if (!guard)
            return true;
        if (path == guard->path())
            continue;
        ZUserCallerImpl::syncRequestOnMainEmpty(10006, 5000);
        if (!guard)
            return true;
        ZUserCallerImpl::syncRequest(28, 10006, QStringList(), 2000);
        if (!guard)
            return true;
        ZUserCallerImpl::instance()->replaceMedia(guid, path);
        break;
    }
    return true;
}
