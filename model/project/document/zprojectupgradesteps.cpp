// The tree changes of the upgrade steps, each named by the format it produces.
#include "model/project/document/zprojectupgrade.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

#include "base/core/zpicturelimits.h"
#include "model/media/browserparams.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediatypes.h"

namespace zprojectupgradesteps {

const QString kNullGuid = QStringLiteral("{nullptr_guid}");

// Every pack below the pack (itself not included) with the name, in tree order.
void forEachDescendant(const ZDataPack &pack, const QString &name, const std::function<void(ZDataPack)> &visit)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == name)
            visit(child);
        forEachDescendant(child, name, visit);
    }
}

QList<ZDataPack> childrenNamed(const ZDataPack &pack, const QString &name)
{
    QList<ZDataPack> found;
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == name)
            found << child;
    }
    return found;
}

ZDataPack upgradePack(const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    return pack;
}

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// Attribute texts read back from a file: "true" (or "1") is true; absent is false.
bool isTrue(const ZDataPack &pack, const QString &key)
{
    const QString text = pack.value(key).toString();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

void renewGuids(ZDataPack pack)
{
    if (pack.contains(QStringLiteral("guid")))
        pack.setValue(QStringLiteral("guid"), newGuid());
    for (const ZDataPack &child : pack.children())
        renewGuids(child);
}

QString stageOfUseFlag(int useFlag)
{
    switch (useFlag) {
    case 0: return QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");
    case 1: return QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");
    case 3: return QStringLiteral("{0707F2BA-3C29-49E9-929E-302A33AF785F}");
    case 4: return QStringLiteral("{30ADCC20-7745-4EF4-A0C0-0EC15BFD740C}");
    case 2:
    case 5: return QStringLiteral("{703F0746-1091-4CA4-A1DF-31C05B11E3F6}");
    default: return QString();
    }
}

// "<prefix>,a, ,b" from a device path "MARKER:a,b"; false when the path has no marker or does not
// split in two.
bool captureVideoPath(const QString &path, const QString &marker, const QString &prefix, QString &videoPath)
{
    if (!path.contains(marker))
        return false;
    const QStringList parts = QString(path).remove(marker).split(QLatin1Char(','));
    if (parts.size() == 2)
        videoPath = prefix + QLatin1Char(',') + parts.at(0) + QStringLiteral(", ,") + parts.at(1);
    return true;
}

} // namespace zprojectupgradesteps

using namespace zprojectupgradesteps;

void ZProjectUpgrade::preplanThumbnailsFromFiles()
{
    // The pictures a project names, together within what one project may decode
    ZPictureLimits::Budget budget;
    for (const ZDataPack &groups : childrenNamed(m_working->tree, QStringLiteral("PrePlanGroups"))) {
        for (const ZDataPack &group : groups.children()) {
            for (const ZDataPack &preplan : childrenNamed(group, QStringLiteral("PrePlan"))) {
                const QString id = preplan.value(QStringLiteral("resourceid")).toString();
                QPixmap &picture = m_working->images[id];
                if (picture.isNull())
                    picture = QPixmap::fromImage(ZPictureLimits::readFile(preplan.value(QStringLiteral("path")).toString(),
                                                                          QSize(), nullptr, &budget));
            }
        }
    }
}

void ZProjectUpgrade::wrapPreplanPrograms()
{
    for (const ZDataPack &groups : childrenNamed(m_working->tree, QStringLiteral("PrePlanGroups"))) {
        for (const ZDataPack &group : groups.children()) {
            for (ZDataPack item : group.children()) {
                ZDataPack program = upgradePack(QStringLiteral("Program"));
                ZDataPack list = upgradePack(QStringLiteral("LayerList"));
                ZDataPack layer = upgradePack(QStringLiteral("Layer"));
                program.appendChild(list);
                list.appendChild(layer);
                for (const ZDataPack &content : item.children())
                    layer.appendChild(content);
                item.appendChild(program);
            }
        }
    }
}

void ZProjectUpgrade::guidPerLayer()
{
    for (const ZDataPack &programs : childrenNamed(m_working->tree, QStringLiteral("Programs")))
        forEachDescendant(programs, QStringLiteral("layer"),
                          [](ZDataPack layer) { layer.setValue(QStringLiteral("guid"), newGuid()); });
}

void ZProjectUpgrade::monitorLayout()
{
    ZDataPack root = m_working->tree;
    ZDataPack layout = upgradePack(QStringLiteral("MonitorLayout"));
    ZDataPack zorvane = upgradePack(QStringLiteral("Zorvane"));
    layout.appendChild(zorvane);
    for (const ZDataPack &child : root.children()) {
        if (child.name() == QLatin1String("Monitors") || child.name() == QLatin1String("Screens"))
            zorvane.appendChild(child);
    }
    root.insertChild(layout, 0);
}

void ZProjectUpgrade::videoRecordChild()
{
    m_working->tree.insertChild(upgradePack(QStringLiteral("VideoRecord")), 6);
}

void ZProjectUpgrade::programsBecomePreplans()
{
    ZDataPack root = m_working->tree;
    ZDataPack tmpLib = upgradePack(QStringLiteral("TmpLib"));
    root.insertChild(tmpLib, 3);
    root.insertChild(upgradePack(QStringLiteral("ProgramLib")), 5);

    ZDataPack programs = root.child(1);
    QVector<ZDataPack> list = programs.children();
    if (programs.childCount() == 1) {
        const ZDataPack only = programs.child(0);
        ZDataPack copy = only.clone();
        copy.setValue(QStringLiteral("name"), only.value(QStringLiteral("name")).toString() + QStringLiteral("_1"));
        copy.setValue(QStringLiteral("useFlag"), 0);
        renewGuids(copy);
        programs.appendChild(copy);
        list << copy;
    }
    for (const ZDataPack &program : list) {
        const QString name = program.value(QStringLiteral("name")).toString();
        const int useFlag = program.value(QStringLiteral("useFlag")).toInt();
        st_PreplanMediaStru record;
        record.resourceid = newGuid();
        record.name = name;
        record.type = MT_PrePlan;
        ZDataPack content = upgradePack(QStringLiteral("Program"));
        content.appendChild(program);
        record.programs = content;

        ZDataPack preplan = upgradePack(QStringLiteral("PrePlan"));
        record.pack(preplan);
        if (preplan.childCount() == 0) {
            for (const ZDataPack &child : content.children())
                preplan.appendChild(child.clone());
        }
        for (ZDataPack child : preplan.children()) {
            child.setValue(QStringLiteral("tl_spacing"), QStringLiteral("200"));
            child.setValue(QStringLiteral("from"), record.resourceid);
        }
        tmpLib.appendChild(preplan);

        ZDataPack opened = upgradePack(QStringLiteral("Program"));
        opened.setValue(QStringLiteral("name"), name);
        opened.setValue(QStringLiteral("invokeType"), QStringLiteral("0"));
        opened.setValue(QStringLiteral("from"), record.resourceid);
        opened.setValue(QStringLiteral("canvas"), stageOfUseFlag(useFlag));
        programs.appendChild(opened);
    }
    root.insertChild(upgradePack(QStringLiteral("SubProgramLib")), 6);
    for (const ZDataPack &group : root.child(4).children()) {
        for (ZDataPack item : group.children()) {
            item.setValue(QStringLiteral("guid"), item.value(QStringLiteral("resourceid")));
            item.setValue(QStringLiteral("createType"), item.value(QStringLiteral("kvtype")));
        }
    }
}

void ZProjectUpgrade::captureCardPaths()
{
    forEachDescendant(m_working->tree.child(2), QStringLiteral("file"), [](ZDataPack file) {
        if (file.value(QStringLiteral("type")).toInt() != 32)
            return;
        const QString path = file.value(QStringLiteral("path")).toString();
        QString videoPath;
        if (!captureVideoPath(path, QStringLiteral("DEVICE:"), QStringLiteral("Normal"), videoPath))
            captureVideoPath(path, QStringLiteral("DECKLINK:"), QStringLiteral("BlackMagic"), videoPath);
        if (!videoPath.isEmpty())
            file.setValue(QStringLiteral("videoPath"), videoPath);
        file.setValue(QStringLiteral("audioPath"), QStringLiteral("NULL"));
    });
}

void ZProjectUpgrade::webPageSettings()
{
    // The old form: an unused text, the full-screen flag, the window and the pages.
    forEachDescendant(m_working->tree, QStringLiteral("file"), [](ZDataPack file) {
        if (!file.contains(QStringLiteral("browserStream")))
            return;
        const QByteArray bytes =
            QByteArray::fromBase64(file.value(QStringLiteral("browserStream")).toString().toLatin1());
        QDataStream stream(bytes);
        QString unused;
        bool fullScreen = false;
        QRect window;
        QStringList pages;
        stream >> unused >> fullScreen >> window >> pages;
        BrowserParams params;
        params.fullScreen = fullScreen;
        params.windowRect = window;
        params.urls = pages;
        params.key = file.value(QStringLiteral("resourceid")).toString();
        params.url = file.value(QStringLiteral("path")).toString();
        file.setValue(QStringLiteral("browserStream"), params.toBase64());
    });
}

void ZProjectUpgrade::canvasBecomesStage()
{
    const ZDataPack programs = m_working->tree.childByName(QStringLiteral("Programs"));
    for (ZDataPack program : programs.children()) {
        const QString stage = program.value(QStringLiteral("canvas")).toString();
        program.removeValue(QStringLiteral("canvas"));
        program.setValue(QStringLiteral("stage"), stage);
    }
}

void ZProjectUpgrade::timeCodeAndAudio()
{
    ZDataPack root = m_working->tree;
    root.insertChild(upgradePack(QStringLiteral("TimeCode")), 10);
    root.insertChild(upgradePack(QStringLiteral("AudioPlay")), 11);
    forEachDescendant(root.child(2), QStringLiteral("file"), [](ZDataPack file) {
        const int type = file.value(QStringLiteral("type")).toInt();
        if (type & (MT_CountDown | MT_CountUp))
            file.setValue(QStringLiteral("_modeIndex"), isTrue(file, QStringLiteral("_bViewMode")) ? 0 : 1);
    });
}

void ZProjectUpgrade::screenTransform()
{
    const ZDataPack root = m_working->tree;
    for (const ZDataPack &layout : childrenNamed(root, QStringLiteral("MonitorLayout"))) {
        forEachDescendant(layout, QStringLiteral("screen"), [](ZDataPack screen) {
            if (isTrue(screen, QStringLiteral("enDeforMerge")))
                screen.setValue(QStringLiteral("transform"), 2);
            if (isTrue(screen, QStringLiteral("special")))
                screen.setValue(QStringLiteral("transform"), 1);
        });
    }
    QSize size;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->size();
    const QString region = QStringLiteral("%1,%2,%3,%4").arg(0).arg(0).arg(size.width()).arg(size.height());
    forEachDescendant(root.child(2), QStringLiteral("file"), [&region](ZDataPack file) {
        if (file.value(QStringLiteral("type")).toInt() != 8)
            return;
        file.setValue(QStringLiteral("capatureRegion"), region);
        file.setValue(QStringLiteral("screenIndex"), 0);
    });
}

void ZProjectUpgrade::nullGuidsAndFades()
{
    const ZDataPack root = m_working->tree;
    const auto emptyTo = [](ZDataPack pack, const QString &key) {
        if (pack.value(key).toString().isEmpty())
            pack.setValue(key, kNullGuid);
    };
    forEachDescendant(root, QStringLiteral("file"), [](ZDataPack file) {
        if (file.value(QStringLiteral("cloneID")).toString() == QLatin1String("null"))
            file.setValue(QStringLiteral("cloneID"), kNullGuid);
    });
    forEachDescendant(root, QStringLiteral("PrePlan"),
                      [&emptyTo](ZDataPack preplan) { emptyTo(preplan, QStringLiteral("cloneFrom")); });
    forEachDescendant(root, QStringLiteral("monitor"),
                      [&emptyTo](ZDataPack monitor) { emptyTo(monitor, QStringLiteral("virtualID")); });
    forEachDescendant(root, QStringLiteral("screen"),
                      [&emptyTo](ZDataPack screen) { emptyTo(screen, QStringLiteral("virtualID")); });
    const auto fades = [](ZDataPack preplan) {
        const qint64 length = preplan.value(QStringLiteral("effecttime"), 500).toLongLong();
        preplan.setValue(QStringLiteral("inDuration"), length);
        preplan.setValue(QStringLiteral("outDuration"), length);
    };
    forEachDescendant(root.child(3), QStringLiteral("PrePlan"), fades);
    forEachDescendant(root.child(4), QStringLiteral("PrePlan"), fades);
}

void ZProjectUpgrade::subtitleDisplayMode()
{
    forEachDescendant(m_working->tree.child(2), QStringLiteral("file"), [](ZDataPack file) {
        if (file.value(QStringLiteral("type")).toInt() == 16)
            file.setValue(QStringLiteral("displayMode"), isTrue(file, QStringLiteral("setFixedArea")) ? 1 : 0);
    });
}
