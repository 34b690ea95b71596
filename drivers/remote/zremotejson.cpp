#include "drivers/remote/zremotejson.h"

#include "base/core/zfileinimanager.h"

#include <QAbstractSocket>
#include <QBuffer>
#include <QEvent>
#include <QJsonDocument>
#include <QPixmap>
#include <QWebSocket>
#include <QSet>
#include <functional>

#include "drivers/devices/zcentralcontrolmanager.h"
#include "base/common/zcustomeconfiger.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatreerevision.h"
#include "base/core/zmessageids.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "drivers/remote/iremotecanvasview.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/media/zmediatypes.h"

namespace zremote {

const char kRealStage[] = "{149E763C-327B-4438-A932-65C8D4131485}";
const char kPreeditStage[] = "{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}";

namespace {
constexpr int kPrePlanType = MT_PrePlan;
constexpr int kWebPageType = MT_WebPage;
constexpr int kLotteryType = MT_Lottery;

const char *const kCornerKeys[8] = {"leftTop.x",    "leftTop.y",    "rightTop.x",    "rightTop.y",
                                    "leftBottom.x", "leftBottom.y", "rightBottom.x", "rightBottom.y"};

QJsonObject prePlanEntry(ZPrePlanMediaItem *item, int type, bool insert)
{
    return QJsonObject{{QStringLiteral("isGroup"), false},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("name"), item->name()},
                       {QStringLiteral("id"), item->guid()},
                       {QStringLiteral("isInsert"), insert}};
}

QJsonObject prePlanGroupNode(ZMediaGroup *group, bool programLibrary)
{
    QJsonArray entries;
    for (ZPrePlanMediaItem *item : group->findChildren<ZPrePlanMediaItem>()) {
        if (programLibrary)
            entries.append(prePlanEntry(item, kPrePlanType, item->invokeType() == 1));
        else
            entries.append(prePlanEntry(item, item->mediaType(), false));
    }
    return QJsonObject{{QStringLiteral("isGroup"), true},
                       {QStringLiteral("name"), group->name()},
                       {QStringLiteral("data"), entries}};
}

// Media items as they are, visible groups with their contents.
QJsonArray treeNodes(ZMediaGroup *group)
{
    QJsonArray nodes;
    for (ZMediaNode *node : group->children()) {
        if (auto *item = qobject_cast<ZMediaItemBase *>(node)) {
            nodes.append(QJsonObject{{QStringLiteral("isGroup"), false},
                                     {QStringLiteral("type"), item->mediaType()},
                                     {QStringLiteral("name"), item->name()},
                                     {QStringLiteral("id"), item->guid()}});
        } else if (auto *child = qobject_cast<ZMediaGroup *>(node)) {
            if (!child->isVisible())
                continue;
            nodes.append(QJsonObject{{QStringLiteral("isGroup"), true},
                                     {QStringLiteral("name"), child->name()},
                                     {QStringLiteral("data"), treeNodes(child)}});
        }
    }
    return nodes;
}

QJsonObject library(ZMediaGroup *group, int type, const QJsonArray &data)
{
    return QJsonObject{{QStringLiteral("MediaGroup"), group->name()},
                       {QStringLiteral("MediaGrouptype"), type},
                       {QStringLiteral("data"), data}};
}

} // namespace

bool readRequest(const QString &text, Request *request)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QString name = object.value(QStringLiteral("ZorvaneMsg")).toString();
    if (name.isEmpty())
        return false;
    request->name = name;
    request->identification = object.value(QStringLiteral("identificationID")).toString();
    request->object = object;
    return true;
}

QString toText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QJsonObject envelope(const QString &name, int code, const QString &identification, bool withId)
{
    QJsonObject reply{{QStringLiteral("ZorvaneMsg"), name}};
    if (withId)
        reply.insert(QStringLiteral("identificationID"), identification);
    reply.insert(QStringLiteral("code"), code);
    return reply;
}

QJsonObject cornerRect(const PointRect &rect)
{
    QJsonObject object;
    for (int i = 0; i < 4; ++i) {
        object.insert(QLatin1String(kCornerKeys[2 * i]), rect.pt[i].x);
        object.insert(QLatin1String(kCornerKeys[2 * i + 1]), rect.pt[i].y);
    }
    return object;
}

PointRect cornerRectFrom(const QJsonObject &object)
{
    PointRect rect{};
    for (int i = 0; i < 4; ++i) {
        rect.pt[i].x = object.value(QLatin1String(kCornerKeys[2 * i])).toDouble();
        rect.pt[i].y = object.value(QLatin1String(kCornerKeys[2 * i + 1])).toDouble();
    }
    return rect;
}

ZProgramFileItemBase *fileItem(const QString &guid)
{
    if (guid.isEmpty())
        return nullptr;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    return registry ? dynamic_cast<ZProgramFileItemBase *>(registry->find(guid)) : nullptr;
}

ZProgramItem *liveProgram(const QObject *object)
{
    if (!object)
        return nullptr;
    for (ZProgramItem *program : ZProgramManager::instance()->programs()) {
        if (static_cast<const QObject *>(program) == object)
            return program;
    }
    return nullptr;
}

ZMediaItemBase *liveMediaItem(const QObject *object)
{
    if (!object)
        return nullptr;
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(-1)) {
        if (static_cast<const QObject *>(item) == object)
            return item;
    }
    return nullptr;
}

ZProgramFileItemBase *liveFileItem(const QObject *object)
{
    if (!object)
        return nullptr;
    for (ZProgramItem *program : ZProgramManager::instance()->programs()) {
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            if (static_cast<const QObject *>(file) == object)
                return file;
        }
    }
    return nullptr;
}

QJsonObject fileEntry(ZProgramFileItemBase *file, bool withMute)
{
    QJsonObject entry{{QStringLiteral("name"), file->fileInfo()->name}, {QStringLiteral("id"), file->guid()}};
    if (withMute)
        entry.insert(QStringLiteral("bMute"), !file->isAudioEnabled());
    if (ZRenderRectBase *rect = file->getRenderRectAt(0))
        entry.insert(QStringLiteral("dstRect"), cornerRect(rect->dstRect()));
    QJsonObject media;
    if (ZMediaItemBase *item = file->mediaItem()) {
        media.insert(QStringLiteral("type"), item->mediaType());
        media.insert(QStringLiteral("name"), item->name());
        media.insert(QStringLiteral("id"), item->guid());
        media.insert(QStringLiteral("url"), item->mediaType() == kWebPageType ? item->path() : QString());
    }
    entry.insert(QStringLiteral("media"), media);
    return entry;
}

QJsonArray programFileList(bool output)
{
    ZProgramManager *programs = ZProgramManager::instance();
    QJsonArray entries;
    for (ZProgramItem *program : output ? programs->realStagePrograms() : programs->preeditStagePrograms()) {
        if (program->isZeta())
            continue;
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            if (file->isTimeInSpan(-1) && file->getRenderRectAt(0))
                entries.append(fileEntry(file));
        }
    }
    return entries;
}

QJsonArray mediaLibs()
{
    QJsonArray libraries;
    for (ZMediaGroup *top : ZMediaManager::instance()->topGroups()) {
        const int type = top->groupType();
        if (type == 1 || type == 2 || type == 32) {
            libraries.append(library(top, type, treeNodes(top)));
        } else if (type == 8) {
            QJsonArray groups;
            for (ZMediaGroup *group : top->findChildren<ZMediaGroup>())
                groups.append(prePlanGroupNode(group, false));
            libraries.append(library(top, 8, groups));
        } else if (type == 256) {
            QJsonArray groups;
            for (ZMediaGroup *group : top->findChildren<ZMediaGroup>({}, false))
                groups.append(prePlanGroupNode(group, true));
            // Tablets know the program library as a pre-plan library
            libraries.append(library(top, 8, groups));
        }
    }
    return libraries;
}

namespace {
// Library messages after which the tree's text is built again: items created, removing, detached,
// renamed and their records updated; groups created, deleting and renamed; nodes added and
// removing; a batch's end; a project created, loading, opened, closing and closed.
constexpr int kLibraryMessages[] = {
    ZMsg::ItemCreated,
    ZMsg::ItemRemoving,
    ZMsg::ItemDetached,
    ZMsg::ItemRenamed,
    ZMsg::GroupCreated,
    ZMsg::GroupDeleting,
    ZMsg::NodeRemoving,
    ZMsg::NodeAdded,
    ZMsg::GroupRenamed,
    ZMsg::InfoUpdated,
    ZMsg::BatchEnds,
    ZMsg::ProjectCreating,
    ZMsg::ProjectLoading,
    ZMsg::ProjectOpened,
    ZMsg::ProjectClosed,
    ZMsg::ProjectCloseDone,
};

// The last reply: the library's text, stale after a library message or a change of the tree's
// revision, and the rest of the text for the last name and identification. Main thread.
class LibsReplyCache : public QObject
{
public:
    bool stale = true;
    quint64 revision = 0;
    // {"MediaLibs": [...] without its closing line; empty without libraries
    QByteArray head;
    QString name;
    QString identification;
    QByteArray tail;

    // Subscribes (again) when the message engine does not know this receiver (a new engine):
    // what came before is unknown, so the text is stale.
    void watch()
    {
        ZMsgEngine *messages = ZMsgEngine::instance();
        if (!messages->idsOf(this).isEmpty())
            return;
        for (int id : kLibraryMessages)
            messages->subscribeUntilRemoved(this, id);
        stale = true;
    }

protected:
    void customEvent(QEvent *event) override
    {
        Q_UNUSED(event)
        stale = true;
    }
};

// Never destroyed: the engine keeps it as a receiver to the end of the process
LibsReplyCache &libsReplyCache()
{
    static auto *cache = new LibsReplyCache;
    return *cache;
}

QByteArray indented(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
} // namespace

QByteArray MediaLibsReply::text() const
{
    return head + tail;
}

MediaLibsReply mediaLibsReply(const QString &name, const QString &identification)
{
    LibsReplyCache &cache = libsReplyCache();
    cache.watch();
    const quint64 revision = zmediatree::revision();
    if (cache.stale || cache.revision != revision) {
        cache.stale = false;
        cache.revision = revision;
        cache.tail.clear();
        const QJsonArray libraries = mediaLibs();
        cache.head.clear();
        if (!libraries.isEmpty()) {
            QByteArray text = indented(QJsonObject{{QStringLiteral("MediaLibs"), libraries}});
            // "\n}\n" closes the object
            text.chop(3);
            cache.head = std::move(text);
        }
    }
    if (cache.tail.isNull() || cache.identification != identification || cache.name != name) {
        QByteArray tail = indented(envelope(name, 1, identification));
        // The members after "MediaLibs" in the order an object writes them ("M" sorts first): the
        // envelope's text without its opening line
        if (!cache.head.isEmpty())
            tail.replace(0, 2, ",\n", 2);
        cache.tail = std::move(tail);
        cache.name = name;
        cache.identification = identification;
    }
    return MediaLibsReply{cache.head, cache.tail};
}

QByteArray freshMediaLibsReply(const QString &name, const QString &identification)
{
    QJsonObject object = envelope(name, 1, identification);
    const QJsonArray libraries = mediaLibs();
    if (!libraries.isEmpty())
        object.insert(QStringLiteral("MediaLibs"), libraries);
    return toText(object).toUtf8();
}

QAbstractSocket *transportOf(QWebSocket *socket, QObject *server)
{
    if (!socket)
        return nullptr;
    if (auto *tcp = socket->findChild<QAbstractSocket *>())
        return tcp;
    // An accepted connection's socket stays with the server that accepted it: the one of the same
    // two ends
    if (!server)
        return nullptr;
    for (QAbstractSocket *tcp : server->findChildren<QAbstractSocket *>()) {
        if (tcp->localPort() == socket->localPort() && tcp->peerPort() == socket->peerPort()
            && tcp->peerAddress() == socket->peerAddress() && tcp->localAddress() == socket->localAddress())
            return tcp;
    }
    return nullptr;
}

void sendText(QWebSocket *socket, QObject *server, const QByteArray &head, const QByteArray &tail)
{
    QAbstractSocket *tcp = transportOf(socket, server);
    if (!tcp || tcp->state() != QAbstractSocket::ConnectedState) {
        if (socket)
            socket->sendTextMessage(QString::fromUtf8(head + tail));
        return;
    }
    // One final, unmasked text frame (a server's): its header, then each part copied once into
    // the socket's buffer
    const quint64 size = quint64(head.size()) + quint64(tail.size());
    char header[10];
    int length = 0;
    header[length++] = char(0x81);
    if (size < 126) {
        header[length++] = char(size);
    } else if (size < 65536) {
        header[length++] = char(126);
        header[length++] = char(size >> 8);
        header[length++] = char(size & 0xff);
    } else {
        header[length++] = char(127);
        for (int shift = 56; shift >= 0; shift -= 8)
            header[length++] = char((size >> shift) & 0xff);
    }
    tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    tcp->write(header, length);
    tcp->write(head);
    tcp->write(tail);
}

QString pngBase64(const QPixmap &picture)
{
    if (picture.isNull())
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

bool thumbnailData(const QString &id, QJsonObject *data)
{
    ZMediaItemBase *item = id.isEmpty() ? nullptr : ZMediaManager::instance()->findItem(id);
    if (!item)
        return false;
    if (item->mediaType() == kPrePlanType) {
        const QPixmap picture = ZProjectManager::instance()->isProjectOpen()
                                    ? ZProjectManager::instance()->projectImage(id)
                                    : QPixmap();
        if (!picture.isNull())
            data->insert(QStringLiteral("image"), pngBase64(picture));
    } else {
        data->insert(QStringLiteral("image"), pngBase64(item->thumbnail()));
    }
    data->insert(QStringLiteral("id"), id);
    return true;
}

bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    unsigned char diff = x.size() == y.size() ? 0 : 1;
    const int n = qMin(x.size(), y.size());
    for (int i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(x.at(i) ^ y.at(i));
    return diff == 0;
}

int lotteryState(ZLotteryMediaItem *lottery)
{
    if (!lottery->currentAwardHasRoom())
        return 5;
    if (!lottery->hasCandidates())
        return 4;
    return lottery->drawState();
}

ZProgramItem *realMainProgram()
{
    ZStageManager *stages = StageManagerGetter();
    ZStageItem *stage = stages ? stages->findStage(QLatin1String(kRealStage)) : nullptr;
    return stage ? stage->mainProgram() : nullptr;
}

int mainProgramLotteryState()
{
    ZProgramItem *program = realMainProgram();
    if (!program)
        return -1;
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(kLotteryType);
    if (files.isEmpty())
        return -1;
    auto *lottery = qobject_cast<ZLotteryMediaItem *>(files.first()->mediaItem());
    return lottery ? lotteryState(lottery) : -1;
}

bool viewCanvasInfo(IRemoteCanvasView *area, QJsonObject *data)
{
    if (!area || !area->hasCanvasView())
        return false;
    const PointRect canvas = area->remoteCanvasRect();
    data->insert(QStringLiteral("cavasXOffset"), int(canvas.pt[0].x));
    data->insert(QStringLiteral("cavasYOffset"), int(canvas.pt[0].y));
    data->insert(QStringLiteral("canvasViewWidth"), int(canvas.pt[1].x - canvas.pt[0].x));
    data->insert(QStringLiteral("canvasViewHeight"), int(canvas.pt[2].y - canvas.pt[0].y));
    data->insert(QStringLiteral("canvasWidth"), kCanvasWidth);
    data->insert(QStringLiteral("canvasHeight"), kCanvasHeight);
    return true;
}

QPointF dropPoint(double xRatio, double yRatio, double width, double height, double x0, double y0)
{
    double areaWidth = 0;
    double areaHeight = 0;
    if (width > 0 && height > 0) {
        if (640.0 / width > 360.0 / height) {
            areaWidth = height * 640.0 / 360.0;
            areaHeight = height;
        } else {
            areaWidth = width;
            areaHeight = width * 360.0 / 640.0;
        }
    }
    return QPointF(float(xRatio * areaWidth + x0), float(yRatio * areaHeight + y0));
}

QJsonObject moduleList()
{
    QJsonObject list = ZCentralControlManager::instance()->toJson();
    QJsonArray modules{QJsonObject{{QStringLiteral("moduleType"), 1},
                                   {QStringLiteral("moduleName"), QObject::tr("服务器")},
                                   {QStringLiteral("visible"), true}}};
    for (const QJsonValue &module : list.value(QStringLiteral("ModuleList")).toArray()) {
        if (module.toObject().value(QStringLiteral("visible")).toBool(false))
            modules.append(module);
    }
    list.insert(QStringLiteral("ModuleList"), modules);
    return list;
}

QJsonObject centralPictures()
{
    const QMap<int, QString> images = ZCentralControlManager::instance()->imageMap();
    const QPixmap title(images.value(0));
    const QString logoPath = images.value(1);
    const QPixmap logo = logoPath == QLatin1String("CustomeLog.png") ? ZCustomeConfiger::instance()->logoPixmap()
                                                                     : QPixmap(logoPath);
    return QJsonObject{{QStringLiteral("name"), pngBase64(title)}, {QStringLiteral("logo"), pngBase64(logo)}};
}

int userMode()
{
    const int stored = ZFileIniManager::getValue(QStringLiteral("usermode"), 0).toInt();
    return stored >= 1 && stored <= 32 ? stored : 1;
}

} // namespace zremote
