// Writes the fuzz targets' seed corpora with the project's own writers:
//   zvfuzzseeds <folder>   one subfolder per target (pictures are made by scripts/fuzz.sh).
#include "platform/ndi/Processing.NDI.Lib.h"
#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagebarrelwarp.h"
#include "meshfold/cimagecomplexwarp.h"
#include "engine/render/cimagedecoder.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimagenonewarp.h"
#include "meshfold/cimageprojectionwarp.h"
#include "engine/core/ptpmessage.h"
#include "base/common/inspect/qspyprotocol.h"
#include "drivers/devices/zcctrlsplicermodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "base/core/zdatapack.h"
#include "model/stage/zdeformergemanager.h"
#include "base/common/zmd5cachemanager.h"
#include "base/core/znetdata.h"
#include "kinds/items/arttext/zcolorfulwordparam.h"
#include "kinds/items/table/ztabledata.h"
#include "model/project/document/zprojectfile.h"
#include "zvfuzzsupport.h"
#include "platform/ndi/zvndiannouncedir.h"
#include "platform/ndi/zvndiframewire.h"
#include "platform/spout/zvspoutsegment.h"

#include <QBitArray>
#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QEasingCurve>
#include <QFile>
#include <QJsonDocument>
#include <QFont>
#include <QKeySequence>
#include <QLineF>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QTimeZone>
#include <QTransform>
#include <QUrl>
#include <QUuid>

#include <QHostAddress>
#include <QTime>
#include <functional>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
QString seedsRoot;

void seedsWrite(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString folder = seedsRoot + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray seedsRaw(const void *data, size_t size)
{
    return QByteArray(static_cast<const char *>(data), int(size));
}

// One pack per accepted value type, and a project-like tree holding them all.
QList<ZDataPack> seedsPacks()
{
    QPen pen(QBrush(QColor(10, 20, 30)), 2.5, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setDashPattern({1, 2, 3, 4});
    QLinearGradient linear(0, 0, 100, 0);
    linear.setColorAt(0, Qt::red);
    linear.setColorAt(1, Qt::blue);
    QRadialGradient radial(QPointF(5, 5), 10, QPointF(6, 6));
    radial.setColorAt(0.5, Qt::green);
    QConicalGradient conical(QPointF(1, 1), 45);
    conical.setColorAt(0, Qt::yellow);
    const QList<QPair<QString, QVariant>> values = {
        {"bool", true},
        {"int", 42},
        {"uint", 7u},
        {"long", -(qlonglong(1) << 40)},
        {"ulong", qulonglong(1) << 50},
        {"double", 2.5},
        {"float", 1.25f},
        {"short", QVariant::fromValue<short>(-3)},
        {"ushort", QVariant::fromValue<ushort>(3)},
        {"char", QVariant::fromValue<char>('c')},
        {"schar", QVariant::fromValue<signed char>(-2)},
        {"uchar", QVariant::fromValue<uchar>(200)},
        {"qchar", QChar(0x4E3B)},
        {"text", QStringLiteral("主KV 舞台")},
        {"bytes", QByteArray("\x00\x01\xff", 3)},
        {"bits", QBitArray(11, true)},
        {"list", QStringList{"a", "b"}},
        {"bytelist", QVariant::fromValue(QByteArrayList{"x", "yz"})},
        {"variants", QVariantList{1, "two", 3.0}},
        {"map", QVariantMap{{"x", 1}, {"y", QVariantList{1, QVariantMap{{"z", 3.0}}}}}},
        {"hash", QVariantHash{{"k", true}}},
        {"date", QDate(2024, 2, 9)},
        {"time", QTime(20, 15, 3)},
        {"utc", QDateTime(QDate(2024, 2, 9), QTime(20, 0), Qt::UTC)},
        {"offset", QDateTime(QDate(2024, 2, 9), QTime(20, 0), Qt::OffsetFromUTC, 28800)},
        {"zoned", QDateTime(QDate(2024, 7, 1), QTime(8, 30), QTimeZone("Asia/Shanghai"))},
        {"url", QUrl(QStringLiteral("rtmp://example.org/live/key"))},
        {"uuid", QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"))},
        {"size", QSize(1920, 1080)},
        {"sizef", QSizeF(1.5, 2.5)},
        {"point", QPoint(3, 4)},
        {"pointf", QPointF(3.5, 4.5)},
        {"line", QLine(1, 2, 3, 4)},
        {"linef", QLineF(1, 2, 3, 4.5)},
        {"rect", QRect(1, 2, 3, 4)},
        {"rectf", QRectF(1, 2, 3.5, 4)},
        {"colour", QColor(10, 20, 30, 40)},
        {"hsv", QColor::fromHsv(120, 50, 60)},
        {"font", QFont(QStringLiteral("Liberation Sans"), 12, QFont::Bold)},
        {"pen", pen},
        {"linear", QBrush(linear)},
        {"radial", QBrush(radial)},
        {"conical", QBrush(conical)},
        {"pattern", QBrush(Qt::green, Qt::CrossPattern)},
        {"polygon", QPolygon(QVector<QPoint>{QPoint(1, 2), QPoint(3, 4), QPoint(5, 0)})},
        {"polygonf", QPolygonF(QVector<QPointF>{QPointF(1, 2), QPointF(3.5, 4)})},
        {"region", QRegion(QRect(0, 0, 10, 10)) + QRegion(QRect(20, 5, 10, 10))},
        {"easing", QEasingCurve(QEasingCurve::OutElastic)},
        {"transform", QTransform().rotate(30).translate(5, 6)},
        {"keys", QKeySequence(QStringLiteral("Ctrl+Shift+F5"))},
        {"invalid", QVariant()},
    };
    QList<ZDataPack> packs;
    ZDataPack all;
    all.setName("project");
    for (const auto &value : values) {
        ZDataPack one;
        one.setName(value.first);
        one.setValue(value.first, value.second);
        packs.append(one);
        all.setValue(value.first, value.second);
    }
    ZDataPack inner;
    inner.setName("inner");
    inner.setValue("k", 1);
    all.setValue("pack", QVariant::fromValue(inner));
    all.setRuntimeValue("runtime_state", 7);
    for (int i = 0; i < 3; ++i) {
        ZDataPack layer;
        layer.setName(QStringLiteral("layer%1").arg(i));
        layer.setValue("index", i);
        ZDataPack item;
        item.setName("item");
        item.setValue("source", QStringLiteral("/media/clip%1.mp4").arg(i));
        layer.appendChild(item);
        all.appendChild(layer);
    }
    packs.append(all);
    packs.append(ZDataPack());
    return packs;
}

void seedsPackForms()
{
    const QList<ZDataPack> packs = seedsPacks();
    const QString xmlFolder = seedsRoot + QStringLiteral("/fuzz_pack_xml");
    QDir().mkpath(xmlFolder);
    for (int i = 0; i < packs.size(); ++i) {
        const QString name = QStringLiteral("%1-%2").arg(i, 2, 10, QLatin1Char('0')).arg(packs.at(i).name());
        seedsWrite("fuzz_pack_binary", name, packs.at(i).toByteArray());
        seedsWrite("fuzz_pack_base64", name, packs.at(i).toBase64().toLatin1());
        // XML holds attributes as text
        ZDataPack textual = packs.at(i).clone();
        for (auto &pair : textual.attributes())
            pair.second = pair.second.toString();
        textual.saveXmlFile(xmlFolder + QLatin1Char('/') + name + QStringLiteral(".xml"));
    }
}

void seedsCacheIndex()
{
    const QString data = QString::fromStdString(ZvFuzz::privateFolder()) + QStringLiteral("/seedcache");
    QDir().mkpath(data);
    QStringList sources;
    for (int i = 0; i < 3; ++i) {
        const QString path = data + QStringLiteral("/source%1.%2").arg(i).arg(i == 2 ? "pptx" : "mp4");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(100 + i * 50, char('a' + i)));
        sources.append(path);
    }
    sources.append(data);
    {
        ZMD5CacheManager cache(data, [] { return QDateTime(QDate(2026, 5, 30), QTime(9, 0), Qt::UTC); },
                               [](const QString &) { return qint64(1) << 40; });
        for (const QString &source : sources) {
            st_FileCacheInfoStru info;
            cache.refreshEntry(source, info);
        }
        cache.saveIndex();
        QFile index(cache.indexFilePath());
        index.open(QIODevice::ReadOnly);
        seedsWrite("fuzz_cache_index", "index", index.readAll());
    }
    seedsWrite("fuzz_cache_index", "empty", QByteArray());
}

void seedsInspect()
{
    QSpyProtocol::Capture capture;
    capture.hasWidget = true;
    capture.topLeft = QPoint(10, 20);
    capture.size = QSize(30, 15);
    capture.texts[0] = QStringLiteral("QPushButton");
    capture.texts[1] = QStringLiteral("okButton");
    capture.texts[2] = QStringLiteral("确定");
    QSpyProtocol::Capture none;
    seedsWrite("fuzz_inspect_protocol", "capture", QSpyProtocol::encodeCapture(capture));
    seedsWrite("fuzz_inspect_protocol", "nothing", QSpyProtocol::encodeCapture(none));
    seedsWrite("fuzz_inspect_protocol", "two",
               QSpyProtocol::encodeCapture(capture) + QSpyProtocol::encodeCommand(QStringLiteral("hello")) +
                   QSpyProtocol::encodeCapture(none));
}

void seedsCentralControl()
{
    const ModulePtr common = ZCentralControlManager::createModule(QStringLiteral("灯光"), 0);
    auto *commonModule = qobject_cast<CentralControl::ZCCtrlCommonModule *>(common.data());
    const CentralControl::CmdLetPtr package =
        CentralControl::createCmdLet(QStringLiteral("场景"), 0, commonModule->rootNode()->children.at(0));
    const CentralControl::CmdLetPtr on = CentralControl::createCmdLet(QStringLiteral("开"), 1, package);
    on->address = QStringLiteral("192.168.1.2");
    on->commandText = QStringLiteral("A1 B2");
    const CentralControl::CmdLetPtr wait = CentralControl::createCmdLet(QStringLiteral("等"), 1, package);
    wait->commandSendType = 3;
    wait->delayTime = 500;
    const ModulePtr splicer = ZCentralControlManager::createModule(QStringLiteral("拼接器"), 2);
    auto *splicerModule = qobject_cast<CentralControl::ZCCtrlSplicerModule *>(splicer.data());
    splicerModule->splicerData()->audioMatrixInfo->signalSourceAudioInputMap = {{"IN1", "A1"}, {"007", "A2"}};
    splicerModule->splicerData()->audioMatrixInfo->windowAudioOutputMap = {{"W1", "O1"}};
    const CentralControl::CmdLetPtr linkage = CentralControl::createCmdLet(
        QStringLiteral("切换"), 1, splicerModule->rootNode()->children.at(0)->children.at(0));
    linkage->commandSendType = 1;
    linkage->commandText = QStringLiteral("SW #param1 #param2");
    const QJsonObject list = ZCentralControlManager::writeModuleList({common, splicer});
    seedsWrite("fuzz_cc_modules", "two-modules", QJsonDocument(list).toJson(QJsonDocument::Compact));
    seedsWrite("fuzz_cc_modules", "indented", QJsonDocument(list).toJson(QJsonDocument::Indented));
    seedsWrite("fuzz_cc_modules", "mixed",
               QByteArrayLiteral("{\"ModuleList\":[{\"moduleType\":0,\"visible\":0,\"commandGroups\":[{\"name\":\"r\"},"
                                 "{\"packageName\":\"p\",\"commands\":[{\"groupName\":\"g\"},{\"commandSendType\":2}]}]},"
                                 "{\"moduleType\":2,\"audioMatrixInfo\":{\"windowAudioOutputMap\":[5]}},7]}"));
}

void seedsNdi()
{
    const struct
    {
        NDIlib_FourCC_video_type_e fourcc;
        int width;
        int height;
        int bytesPerPixel;
    } frames[] = {
        {NDIlib_FourCC_video_type_BGRA, 4, 3, 4},
        {NDIlib_FourCC_video_type_UYVY, 8, 2, 2},
        {NDIlib_FourCC_video_type_RGBX, 1, 1, 4},
    };
    QByteArray all;
    for (const auto &f : frames) {
        std::vector<uint8_t> pixels(static_cast<size_t>(f.width) * f.height * f.bytesPerPixel, 0x5A);
        NDIlib_video_frame_v2_t video{};
        video.xres = f.width;
        video.yres = f.height;
        video.FourCC = f.fourcc;
        video.p_data = pixels.data();
        ZvNdiFrameWire wire;
        if (!ZvNdiFrameWire::describe(video, wire))
            std::exit(2);
        uint8_t header[ZvNdiFrameWire::kHeaderWords * 4];
        wire.toBytes(header);
        const QByteArray frame = seedsRaw(header, sizeof header) + seedsRaw(pixels.data(), pixels.size());
        seedsWrite("fuzz_ndi_frame", QStringLiteral("frame-%1x%2").arg(f.width).arg(f.height), frame);
        all += frame;
    }
    seedsWrite("fuzz_ndi_frame", "three", all);
    seedsWrite("fuzz_ndi_announce", "plain",
               QByteArray::fromStdString(ZvNdiAnnounceDir::format({"", "HOST (Studio A)", "127.0.0.1:5961", ""})));
    seedsWrite("fuzz_ndi_announce", "groups",
               QByteArray::fromStdString(
                   ZvNdiAnnounceDir::format({"", "HOST (Output 2)", "127.0.0.1:40000", "public, Stage,Backstage"})));
}

void seedsSpout()
{
    const std::string sender = "zvfuzzseed" + std::to_string(::getpid());
    ZvSpoutSegment segment;
    if (!segment.create(sender, 4, 3))
        std::exit(3);
    std::vector<unsigned char> pixels(4 * 3 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 7);
    segment.write(pixels.data(), 4, 3, false, false);
    const int fd = ::shm_open(ZvSpoutSegment::blockName(sender).c_str(), O_RDONLY, 0);
    QByteArray block(int(sizeof(ZvSpoutSegment::Header) + pixels.size()), 0);
    if (fd < 0 || ::pread(fd, block.data(), size_t(block.size()), 0) != block.size())
        std::exit(3);
    ::close(fd);
    segment.close();
    seedsWrite("fuzz_spout_block", "sender", block);
}

void seedsMapImage()
{
    // The producer's layout: tag, hold, size, attached; two slots; the pictures after the header
    const uint32_t width = 4;
    const uint32_t height = 2;
    const uint32_t header = 128;
    const uint32_t picture = width * height * 4;
    const uint32_t size = header + 2 * picture;
    QByteArray block(int(size), 0);
    auto put = [&block](uint32_t offset, uint32_t value) { std::memcpy(block.data() + offset, &value, 4); };
    put(0, 16);
    put(8, size);
    for (uint32_t slot = 0; slot < 2; ++slot) {
        const uint32_t base = 36 + 24 * slot;
        put(base, slot == 0 ? 1 : 0);
        put(base + 8, width);
        put(base + 12, height);
        put(base + 16, width * 4);
        put(base + 20, header + slot * picture);
    }
    for (uint32_t i = 0; i < 2 * picture; ++i)
        block[int(header + i)] = char(i);
    seedsWrite("fuzz_map_image", "two-slots", block);
}

void seedsPtp()
{
    QByteArray all;
    for (PTPMessage::Type type : {PTPMessage::Sync, PTPMessage::DelayReq, PTPMessage::FollowUp, PTPMessage::DelayResp}) {
        PTPMessage message;
        message.type = type;
        message.sequenceId = 7;
        message.timestamp = PTPTimestamp::fromNs(int64_t(1765900000) * 1000000000 + 123456789);
        std::memcpy(message.clockIdentity, "ZVCLOCK1", 8);
        uint8_t bytes[PTPMessage::kDelayRespSize];
        const size_t length = message.write(bytes);
        all += char(length) + seedsRaw(bytes, length);
    }
    seedsWrite("fuzz_ptp_message", "exchange", all);
}

void seedsTexts()
{
    seedsWrite("fuzz_sequence_names", "numbered", "img1.png\nimg10.png\nimg2.png\nimg002.png\nIMG3.PNG\nnotes.txt");
    seedsWrite("fuzz_sequence_names", "jpeg", "shot-0009.jpg\nshot-0010.jpg\nshot-9.jpg\n.hidden.jpg\nb.tif");
    seedsWrite("fuzz_sequence_names", "mixed", "a1b2.png\na1b10.png\na01b2.png\n000.jpg\n00.jpg\n18446744073709551616.png");
    const char *const urls[] = {
        "DECKLINK:DeckLink Mini Recorder,Hp50,SDI,UYVY,Embedded",
        "DECKLINK:Card 2",
        "DEVICE:video=USB Camera:audio=Microphone (USB),1280x720,yuyv422,30",
        "DEVICE:video=/dev/video0",
        "NDI:HOST (Studio A),127.0.0.1:5961",
        "NDI:HOST (Output 2)",
    };
    int i = 0;
    for (const char *url : urls)
        seedsWrite("fuzz_capture_url", QStringLiteral("url%1").arg(i++), url);
}

void seedsPictures()
{
    // Blank pictures from the engine's own writer; scripts/fuzz.sh adds pictures made by ffmpeg
    const QString png = seedsRoot + QStringLiteral("/fuzz_picture_png");
    const QString jpeg = seedsRoot + QStringLiteral("/fuzz_picture_jpeg");
    QDir().mkpath(png);
    QDir().mkpath(jpeg);
    writeBlankImage((png + QStringLiteral("/blank.png")).toStdU16String().c_str(), 5, 3);
    writeBlankImage((jpeg + QStringLiteral("/blank.jpg")).toStdU16String().c_str(), 9, 7);
    QDir().mkpath(seedsRoot + QStringLiteral("/fuzz_picture_tiff"));
}
// One blob of each warp kind, the linear and complex ones with added points and a moved corner.
void seedsWarps()
{
    const auto write = [](const char *name, CImageWarp &warp) {
        int size = 0;
        unsigned char *bytes = nullptr;
        warp.OutputStorageBulk(&size, &bytes);
        seedsWrite("fuzz_meshfold_blob", QLatin1String(name), seedsRaw(bytes, size_t(size)));
    };
    CImageNoneWarp none(640, 360, 1.77f);
    write("none", none);
    CImageProjectionWarp projection(640, 360, 1.77f);
    projection.MouseLButtonDown(10, 12);
    projection.MovePointDelta(15, 10);
    write("projection", projection);
    CImageLinearWarp linear(640, 360, 1.77f);
    linear.AddHorizontalPoints();
    linear.AddVerticalPoints();
    write("linear", linear);
    CImageComplexWarp complex(640, 360, 1.77f);
    complex.AddHorizontalPoints();
    complex.AddVerticalPoints();
    write("complex", complex);
    CImageBarrelWarp barrel(640, 360, 1.77f);
    write("barrel", barrel);
}

// Warp streams of two kinds and blend streams with a band and with every region kind.
void seedsStreams()
{
    CImageProjectionWarp projection(640, 360, 1.77f);
    seedsWrite("fuzz_deformerge_stream", QStringLiteral("projection"), ZDeforMergeManager::deforStreamOf(&projection).toLatin1());
    CImageComplexWarp complex(320, 180, 1.77f);
    complex.AddHorizontalPoints();
    seedsWrite("fuzz_deformerge_stream", QStringLiteral("complex"), ZDeforMergeManager::deforStreamOf(&complex).toLatin1());
    CColorAdjust band(64, 36, 1920, 1080);
    band.AddLeftRegion();
    seedsWrite("fuzz_deformerge_stream", QStringLiteral("band"), ZDeforMergeManager::mergeStreamOf(&band).toLatin1());
    CColorAdjust all(64, 36, 1920, 1080);
    all.AddRightRegion();
    all.AddTopRegion();
    all.AddBottonRegion();
    all.AddRectRegion();
    all.AddElipsRegion();
    seedsWrite("fuzz_deformerge_stream", QStringLiteral("regions"), ZDeforMergeManager::mergeStreamOf(&all).toLatin1());
}
// What peers send: command frames (Base64 and "<<"), handshake lines with their records, OSC
// datagrams and remote-control requests.
QByteArray seedsBlock(const std::function<void(QDataStream &)> &fill)
{
    QByteArray block;
    QDataStream stream(&block, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    fill(stream);
    return block;
}

QByteArray seedsPadded(const QByteArray &text)
{
    QByteArray bytes = text + QByteArray(1, '\0');
    while (bytes.size() % 4)
        bytes.append('\0');
    return bytes;
}

void seedsPeers()
{
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), 41);
    pack.setValue(ZDataPack::indexedKey(1), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    const QByteArray command = seedsBlock([&](QDataStream &s) { s << qint32(0) << qint32(5) << pack.toByteArray(); });
    const QByteArray request = seedsBlock([&](QDataStream &s) {
        s << qint32(1) << qint32(7) << qint32(10950) << pack.toByteArray() << true << qint32(2000) << QTime(12, 0);
    });
    const QByteArray reply = seedsBlock([&](QDataStream &s) {
        s << qint32(2) << qint32(7) << QVariant(QVariantList{1, QStringLiteral("x"), QVariantMap{{"k", 2.5}}}) << QTime(12, 0);
    });
    const QByteArray hugeList = seedsBlock([&](QDataStream &s) { s << qint32(2) << qint32(7) << quint32(9) << qint8(0) << quint32(0x7fffffff); });
    seedsWrite("fuzz_command_frame", QStringLiteral("command"), command.toBase64() + "<<");
    seedsWrite("fuzz_command_frame", QStringLiteral("request"), request.toBase64() + "<<");
    seedsWrite("fuzz_command_frame", QStringLiteral("reply"), reply.toBase64() + "<<");
    seedsWrite("fuzz_command_frame", QStringLiteral("all"), command.toBase64() + "<<" + request.toBase64() + "<<<<" + reply.toBase64() + "<<");
    seedsWrite("fuzz_command_frame", QStringLiteral("raw-reply"), reply);
    seedsWrite("fuzz_command_frame", QStringLiteral("huge-list"), hugeList.toBase64() + "<<");

    ZNetData peer;
    peer.name = QStringLiteral("fuzz host");
    peer.address = QHostAddress(QStringLiteral("127.0.0.1"));
    peer.role = 8;
    peer.program = QStringLiteral("Vox");
    peer.version = QStringLiteral("1.0");
    const QByteArray record = seedsBlock([&](QDataStream &s) { s << peer; });
    const QByteArray nonce(16, 'n');
    for (int kind = 0; kind < 3; ++kind) {
        seedsWrite("fuzz_handshake_line", QStringLiteral("hello%1").arg(kind),
                   "ZVGROUP 1 " + QByteArray::number(kind) + ' ' + nonce.toBase64() + ' ' + record.toBase64() + ' '
                       + QByteArray("127.0.0.1:Vox").toBase64());
    }
    seedsWrite("fuzz_handshake_line", QStringLiteral("record"), record);

    const QByteArray floatArgument("\x3f\x80\x00\x00", 4);
    seedsWrite("fuzz_osc_datagram", QStringLiteral("float"), seedsPadded("/osc/Black") + seedsPadded(",f") + floatArgument);
    seedsWrite("fuzz_osc_datagram", QStringLiteral("pattern"),
               seedsPadded("/osc/{GlobalLock,Black}") + seedsPadded(",f") + floatArgument);
    seedsWrite("fuzz_osc_datagram", QStringLiteral("mixed"),
               seedsPadded("/x") + seedsPadded(",ifsb") + QByteArray("\0\0\0\x07", 4) + floatArgument + seedsPadded("text")
                   + QByteArray("\0\0\0\x03xyz\0", 8));

    seedsWrite("fuzz_remote_json", QStringLiteral("login"),
               R"({"ZorvaneMsg":"ZorvaneMsg_Authentication","identificationID":"1","params":{"username":"pad","password":"x","deviceid":"d","seize":true}})");
    seedsWrite("fuzz_remote_json", QStringLiteral("heartbeat"),
               R"({"ZorvaneMsg":"ZorvaneMsg_HeartBeat","identificationID":"2","params":{"deviceid":"d"}})");
    seedsWrite("fuzz_remote_json", QStringLiteral("nested"),
               R"({"ZorvaneMsg":"ZorvaneMsg_Volume","params":{"a":[[[[{"b":[1,2,3]}]]]],"volume":40}})");
}

// A table with cells of every role, spans and sizes, and a clipboard block of it.
void seedsTable()
{
    ZTableData table;
    table.cells[{0, 0}] = {{0, QStringLiteral("甲")}, {6, QFont(QStringLiteral("Sans"), 14)}, {7, 0x21},
                           {8, QBrush(Qt::red)}, {9, QColor(Qt::blue)}, {257, true}};
    table.cells[{20, 20}] = {};
    table.rowHeights[3] = 55;
    table.spans << QRect(1, 1, 2, 3);
    seedsWrite("fuzz_table_bytes", QStringLiteral("table"), table.toBytes());
    seedsWrite("fuzz_table_bytes", QStringLiteral("fresh"), ZTableData().toBytes());
    ZTableBlock block;
    block.rows = {{table.cells.value({0, 0}), {}}, {{}, {{0, QStringLiteral("d")}}}};
    block.spans << QRect(0, 0, 2, 1);
    seedsWrite("fuzz_table_block", QStringLiteral("block"), block.toBytes());
}

// The items' saved state as a project writes it: empty, an art-text look with a texture, and
// nested values of the accepted types.
void seedsProjectState()
{
    const auto write = [](const QString &name, const QVariantMap &map) {
        seedsWrite("fuzz_project_state", name, QByteArray::fromBase64(ZProjectFile::serializationText(map).toLatin1()));
    };
    write(QStringLiteral("empty"), QVariantMap());
    ColorfulWord::ZColorfulWordParam look;
    look.text = QStringLiteral("字幕");
    look.textureImage = QImage(8, 8, QImage::Format_ARGB32);
    look.textureImage.fill(QColor(10, 20, 30, 200));
    QByteArray lookBytes;
    {
        QDataStream stream(&lookBytes, QIODevice::WriteOnly);
        stream << look;
    }
    write(QStringLiteral("arttext"), {{QStringLiteral("{A0000000-0000-4000-8000-000000000001}"), lookBytes}});
    write(QStringLiteral("nested"),
          {{QStringLiteral("a"), QVariantList{1, QStringLiteral("x"), QVariantMap{{QStringLiteral("b"), QStringList{"c"}}}}},
           {QStringLiteral("d"), QByteArray("\0\1\2", 3)}});
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zvfuzzseeds <folder>\n");
        return 2;
    }
    ZvFuzz::quietLogs();
    ZvFuzz::ensureApplication();
    seedsRoot = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    seedsPackForms();
    seedsTable();
    seedsCacheIndex();
    seedsInspect();
    seedsCentralControl();
    seedsNdi();
    seedsSpout();
    seedsMapImage();
    seedsPtp();
    seedsTexts();
    seedsPictures();
    seedsWarps();
    seedsStreams();
    seedsPeers();
    seedsProjectState();
    return 0;
}
