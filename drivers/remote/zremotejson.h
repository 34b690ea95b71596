#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QPointF>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class QAbstractSocket;
class QObject;
class QWebSocket;
class QPixmap;
class IRemoteCanvasView;
class ZProgramFileItemBase;
class ZProgramItem;
class ZLotteryMediaItem;
class ZMediaItemBase;

// What the remote-control replies and pushes share: the text form, corner rectangles, file
// entries, the media library tree and the other reports that both send. Main thread.
namespace zremote {

extern const char kRealStage[];
extern const char kPreeditStage[];
constexpr int kCanvasWidth = 49920;
constexpr int kCanvasHeight = 27904;

// One request as a tablet sends it: a JSON object with "ZorvaneMsg" (the name),
// "identificationID" and "params". False for text that is not one JSON object or has no name.
struct Request
{
    QString name;
    QString identification;
    QJsonObject object;
};
ZV_EXPORT bool readRequest(const QString &text, Request *request);

// The object as an indented JSON document.
ZV_EXPORT QString toText(const QJsonObject &object);
// {"ZorvaneMsg": name, "code": code}, with "identificationID" when withId.
ZV_EXPORT QJsonObject envelope(const QString &name, int code, const QString &identification, bool withId = true);

// The eight "leftTop.x" ... "rightBottom.y" members.
QJsonObject cornerRect(const PointRect &rect);
PointRect cornerRectFrom(const QJsonObject &object);

// The program file item registered under the GUID; null for anything else.
ZProgramFileItemBase *fileItem(const QString &guid);
// Whether the pointer is a file item of some program now (compared, never dereferenced).
ZProgramFileItemBase *liveFileItem(const QObject *object);
// Whether the pointer is a media item of the library now (compared, never dereferenced).
ZMediaItemBase *liveMediaItem(const QObject *object);
// Whether the pointer is a program the program manager holds now.
ZProgramItem *liveProgram(const QObject *object);

// One shown file item: "name", "id", "bMute" (with withMute), "dstRect", "media".
QJsonObject fileEntry(ZProgramFileItemBase *file, bool withMute = true);
// The shown file items of the programs of the real stage (output) or of the pre-edit stage, Zeta
// programs left out.
QJsonArray programFileList(bool output);

// The media library tree of the reply to GetMediaLibs.
QJsonArray mediaLibs();
// The GetMediaLibs reply (name, identification, code 1 and the tree, as toText writes it) in UTF-8,
// in two parts whose concatenation is the reply's text: the library's part, built again only after
// a library message or a change of the tree's revision, and the rest for this name and
// identification. Both are shared texts, not copies.
struct MediaLibsReply
{
    QByteArray head;
    QByteArray tail;
    // The whole text (a copy).
    QByteArray text() const;
};
ZV_EXPORT MediaLibsReply mediaLibsReply(const QString &name, const QString &identification);
// The same reply built afresh from the library, through no stored text.
ZV_EXPORT QByteArray freshMediaLibsReply(const QString &name, const QString &identification);
// The TCP (or TLS) socket that carries the connection: its child, or the socket of the same two ends
// under the server (an object holding the server that accepted it); null when none is found.
ZV_EXPORT QAbstractSocket *transportOf(QWebSocket *socket, QObject *server);
// Sends head then tail as one text message (UTF-8) on the socket, each part copied once into its
// transport's buffer (through the socket itself when no transport is found).
ZV_EXPORT void sendText(QWebSocket *socket, QObject *server, const QByteArray &head, const QByteArray &tail);
// {"image", "id"} of the thumbnail reply; false when no media item has the id.
bool thumbnailData(const QString &id, QJsonObject *data);
// The picture as Base64 PNG; empty for a null picture.
QString pngBase64(const QPixmap &picture);

// Equal texts, compared in a time that does not depend on where they differ.
bool sameSecret(const QString &a, const QString &b);
// The main program of the real stage; null without one.
ZProgramItem *realMainProgram();

// A prize draw's state: 5 its award is full, 4 no candidate is left, else 0 idle or 2 drawing.
int lotteryState(ZLotteryMediaItem *lottery);
// The prize-draw state of the real stage's main program (-1 without one).
int mainProgramLotteryState();
// The canvas view geometry; false while the area or its view is missing.
bool viewCanvasInfo(IRemoteCanvasView *area, QJsonObject *data);

// A drop point given as fractions of a 16:9 view: the smallest 16:9 area that covers
// width x height from its top-left corner, the fractions of it, shifted by the origin.
ZV_EXPORT QPointF dropPoint(double xRatio, double yRatio, double width, double height, double x0 = 0, double y0 = 0);

// The central-control module list reply without the envelope members.
QJsonObject moduleList();
// {"name", "logo"} of the central-control page pictures.
QJsonObject centralPictures();
// The splicer's user mode as tablets count it: the stored mode number 1 to 32 ("usermode"); 1
// while none is stored, as the splicer is then asked for the first.
int userMode();

} // namespace zremote
