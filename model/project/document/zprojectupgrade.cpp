#include "model/project/document/zprojectupgrade.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zpicturelimits.h"
#include "base/core/zstreamlimits.h"
#include "base/core/zvariantreader.h"
#include "base/core/zmessages.h"
#include "base/core/zversionnumber.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zoperatorquestion.h"

ZProjectUpgrade::ZProjectUpgrade()
    : m_working(std::make_shared<ZProjectData>())
{
    autoRelease = true;
    const auto hashed = [this](const QString &path) { return loadHashedDataFile(path); };
    const auto dataFile = [this](const QString &path) { return loadDataFile(path); };
    const auto folder = [this](const QString &path) { return loadThumbnailFolder(path); };
    const auto none = [] {};
    addStep(QStringLiteral("2.3"), QStringLiteral("老板本加载.dat文件"), 7, hashed, none);
    addStep(QStringLiteral("2.4"), QStringLiteral("预案缩约图由本地图片到.dat文件中加载"), 7, hashed,
            [this] { preplanThumbnailsFromFiles(); });
    addStep(QStringLiteral("2.5"), QStringLiteral("新版本加载.zdat文件"), 7, dataFile, none);
    addStep(QStringLiteral("2.6"), QStringLiteral("预案媒体信息使用节目的结构存储数据"), 7, dataFile,
            [this] { wrapPreplanPrograms(); });
    addStep(QStringLiteral("2.7"), QStringLiteral("图层添加GUID"), 7, dataFile, [this] { guidPerLayer(); });
    addStep(QStringLiteral("2.8"), QStringLiteral("播放列表支持单文件播放模式设置"), 7, dataFile, none);
    addStep(QStringLiteral("2.9"), QStringLiteral("屏幕管理增加两级父节点"), 6, dataFile, [this] { monitorLayout(); });
    addStep(QStringLiteral("3.0"), QStringLiteral("新增视频录制节点"), 7, dataFile, [this] { videoRecordChild(); });
    addStep(QStringLiteral("3.1"), QStringLiteral("程序架构重大变更(适应Aster的新需求)"), 10, dataFile,
            [this] { programsBecomePreplans(); });
    addStep(QStringLiteral("3.2"), QStringLiteral("采集卡路径适配"), 10, dataFile, [this] { captureCardPaths(); });
    // Beyond ten children: the first "Programs" holds more than one child, the first "TmpLib" two.
    m_steps.last().accepts = [](ZDataPack root) {
        if (root.childCount() != 10)
            return false;
        const ZDataPack programs = root.childByName(QStringLiteral("Programs"));
        const ZDataPack tmp = root.childByName(QStringLiteral("TmpLib"));
        return programs.isValid() && programs.childCount() > 1 && tmp.isValid() && tmp.childCount() == 2;
    };
    addStep(QStringLiteral("3.3"), QStringLiteral("浏览器数据升级"), 10, dataFile, [this] { webPageSettings(); });
    addStep(QStringLiteral("3.4"), QStringLiteral("Zorvane版本迭代"), 10, dataFile, [this] { canvasBecomesStage(); });
    addStep(QStringLiteral("3.5"), QStringLiteral("新增时间码预案序列,独立音频窗口，倒计时显示风格字段升级"), 12, dataFile,
            [this] { timeCodeAndAudio(); });
    addStep(QStringLiteral("3.6"), QStringLiteral("工程缩略图加载方式修改"), 12, folder, nullptr);
    addStep(QStringLiteral("3.7"), QStringLiteral("#屏幕投影融合属性修改"), 12, folder, [this] { screenTransform(); });
    addStep(QStringLiteral("3.8"), QStringLiteral("#统一SAFEOBJID的空值为NULLGUID#支持预案分别设置淡入和淡出时长"), 12, folder,
            [this] { nullGuidsAndFades(); });
    addStep(QStringLiteral("3.9"), QStringLiteral("#字幕属性升级"), 12, folder, [this] { subtitleDisplayMode(); });
}

void ZProjectUpgrade::addStep(const QString &version, const QString &description, int children,
                              const std::function<bool(const QString &)> &loader, const std::function<void()> &apply)
{
    m_steps << Step{version, description, [children](ZDataPack root) { return root.childCount() == children; },
                    loader, apply};
}

QString ZProjectUpgrade::latestVersion() const
{
    return m_steps.last().version;
}

void ZProjectUpgrade::tellRefusal(const QString &path, const QString &text)
{
    if (!text.isEmpty()) {
        ZLogMsgManage::instance()->error(2, text + QLatin1Char(' ') + path);
        askOperator({ZOperatorQuestion::Warning, tr("打开工程"), text + QLatin1Char('\n') + path});
    }
}

template <int Id>
std::shared_ptr<ZProjectData> ZProjectUpgrade::refuse(const QString &path, const QString &text)
{
    static_assert(Id == ZMsg::ProjectTooNew || Id == ZMsg::ProjectTooOld, "a refusal is told as too new or as failed");
    tellRefusal(path, text);
    zmsg::post<Id>(nullptr, false);
    return nullptr;
}

std::shared_ptr<ZProjectData> ZProjectUpgrade::readAndUpgrade(const QString &path)
{
    m_working = std::make_shared<ZProjectData>();
    bool ok = false;
    const ZDataPack tree = ZProjectManager::readProjectFile(path, &ok);
    if (!ok) {
        // The operation log names the file and the reason (the reader's warning has it)
        ZLogMsgManage::instance()->error(2, tr("工程文件无法读取：%1").arg(path));
        const bool testing = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_AutoTesting"));
        return refuse<ZMsg::ProjectTooOld>(path, testing ? QString() : tr("工程文件不存在或者已损坏！"));
    }
    // Another document read as a project (a template, a pack of another kind)
    if (tree.name() != QLatin1String("Project"))
        return refuse<ZMsg::ProjectTooOld>(path, tr("工程文件数据异常，无法加载！"));
    QString version = tree.value(QStringLiteral("project_version")).toString();
    if (!tree.contains(QStringLiteral("project_version")))
        version = QStringLiteral("2.1");
    const ZVersionNumber fileVersion(version);
    if (fileVersion.isGreaterThan(ZVersionNumber(latestVersion())))
        return refuse<ZMsg::ProjectTooNew>(path, tr("工程文件版本过新，无法加载！"));
    int found = -1;
    for (int i = m_steps.size() - 1; i >= 0 && found < 0; --i) {
        if (ZVersionNumber(m_steps.at(i).version).equals(fileVersion))
            found = i;
    }
    if (found < 0)
        return refuse<ZMsg::ProjectTooOld>(path, tr("工程文件版本过老，无法加载！"));

    m_working->tree = tree;
    if (!m_steps.at(found).accepts(m_working->tree))
        return refuse<ZMsg::ProjectTooOld>(path, tr("工程文件数据异常，无法加载！"));
    m_steps.at(found).loadImages(path);
    for (int i = found + 1; i < m_steps.size(); ++i) {
        if (m_steps.at(i).apply)
            m_steps.at(i).apply();
    }
    if (!latestStep().accepts(m_working->tree))
        return refuse<ZMsg::ProjectTooOld>(path, tr("工程文件不完整，无法加载！"));
    // The document goes to the caller: kept here, it would live on after its project closed and
    // be freed by the next open
    std::shared_ptr<ZProjectData> read = std::move(m_working);
    m_working = std::make_shared<ZProjectData>();
    return read;
}

void ZProjectUpgrade::readDataFile(const QString &file)
{
    QFile data(file);
    if (!data.open(QIODevice::ReadOnly))
        return;
    QDataStream stream(&data);
    // Qt's map form: a count, then name and picture pairs; each picture's size is checked before
    // it is decoded, and one beyond the limits (or beyond what the table may decode in all) is
    // left out while the others are kept
    QMap<QString, QImage> images;
    QSet<QString> refused;
    ZPictureLimits::Budget budget;
    ZStreamLimits::readAssociative(stream, images, 8, ZVariantReader::MaxItems,
                                   [&refused, &budget](QDataStream &s, QString &name, QImage &picture) {
                                       ZStreamLimits::readString(s, name);
                                       if (ZPictureLimits::readStream(s, picture, QSize(), &budget)
                                           == ZPictureLimits::Refused)
                                           refused.insert(name);
                                   });
    if (!refused.isEmpty())
        ZLogMsgManage::instance()->warning(
            2, tr("工程图片表中有 %1 张图片过大（每边至多 %2 像素，每张至多 %3 像素，合计至多 %4 像素），已不加载：%5")
                   .arg(refused.size())
                   .arg(ZPictureLimits::MaxSide)
                   .arg(ZPictureLimits::MaxPixels)
                   .arg(ZPictureLimits::MaxTotalPixels)
                   .arg(file));
    if (stream.status() != QDataStream::Ok)
        return;
    for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
        if (!refused.contains(it.key()))
            m_working->images.insert(it.key(), QPixmap::fromImage(it.value()));
    }
}

bool ZProjectUpgrade::loadHashedDataFile(const QString &path)
{
    readDataFile(ZProjectManager::legacyDataFileByHash(path));
    return true;
}

bool ZProjectUpgrade::loadDataFile(const QString &path)
{
    QString file = ZProjectManager::legacyDataFileByHash(path);
    if (!QFileInfo::exists(file)) {
        const QString guid = m_working->tree.value(QStringLiteral("guid")).toString();
        file = ZProjectManager::legacyDataFileBeside(path, guid);
    }
    readDataFile(file);
    return true;
}

bool ZProjectUpgrade::loadThumbnailFolder(const QString &path)
{
    const ZDataPack root = m_working->tree;
    const QString folder = root.value(QStringLiteral("project_type")).toInt() != 0
                               ? QFileInfo(path).absolutePath()
                               : ZProjectManager::dataFolderFor(root.value(QStringLiteral("guid")).toString());
    if (folder.isEmpty())
        return true;
    const QDir thumbnails(folder + QStringLiteral("/thumbnail"));
    const QStringList files = thumbnails.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Unsorted);
    // Each within the limits, and all of them together within what one project may decode
    ZPictureLimits::Budget budget;
    int refused = 0;
    for (const QString &name : files) {
        bool tooLarge = false;
        const QPixmap picture =
            QPixmap::fromImage(ZPictureLimits::readFile(thumbnails.filePath(name), QSize(), &tooLarge, &budget));
        refused += tooLarge ? 1 : 0;
        m_working->images[name.section(QLatin1Char('.'), 0, 0)] = picture;
    }
    if (refused > 0)
        ZLogMsgManage::instance()->warning(
            2, tr("工程缩略图中有 %1 张图片过大（每边至多 %2 像素，每张至多 %3 像素，合计至多 %4 像素），已不加载：%5")
                   .arg(refused)
                   .arg(ZPictureLimits::MaxSide)
                   .arg(ZPictureLimits::MaxPixels)
                   .arg(ZPictureLimits::MaxTotalPixels)
                   .arg(QDir::toNativeSeparators(thumbnails.path())));
    return true;
}
