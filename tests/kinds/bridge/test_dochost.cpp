// The real document player: DocHost started by the office server on its hidden desktop, turning
// documents made here by LibreOffice into page pictures with LibreOffice and poppler, and
// PageRaster for PDF files; the Word and PDF items showing, turning and cross-fading those pages.
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <thread>

#include "base/core/zdatapack.h"

#include "bridgefixture.h"
#include "kinds/bridge/st_officemediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "apps/dochost/zconvertedpdf.h"
#include "base/common/zmd5cachemanager.h"
#include "apps/dochost/zofficeconverterbase.h"
#include "kinds/bridge/zofficeserver.h"
#include "apps/dochost/zofficesuite.h"
#include "kinds/bridge/zofficetransfer.h"
#include "platform/pageraster/zpdfdocument.h"
#include "kinds/bridge/zpagefolder.h"
#include "kinds/bridge/pdf/zpdfmediaitem.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "zvofficedocs.h"
#include "zvtestenv.h"
#include "apps/dochost/zwordconverter.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"

namespace {
// Three Letter pages on a red, green and blue ground (made once per run).
struct Documents
{
    QString folder;
    QString word;
    QString pdf;
    QString error;
};

const Documents &documents()
{
    static Documents made = [] {
        Documents docs;
        docs.folder = zvtest::privateRoot() + QStringLiteral("/documents");
        docs.error = zvtest::makeOfficePages(docs.folder, QStringLiteral("pages"),
                                             {QStringLiteral("#ff0000"), QStringLiteral("#00ff00"), QStringLiteral("#0000ff")});
        docs.word = docs.folder + QStringLiteral("/pages.docx");
        docs.pdf = docs.folder + QStringLiteral("/pages.pdf");
        return docs;
    }();
    return made;
}

// The middle of a picture, as a colour.
QRgb middle(const QImage &picture)
{
    return picture.isNull() ? 0 : picture.pixel(picture.width() / 2, picture.height() / 3);
}

bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// DocHost's data folder: the application "Zorvane Vox" without an organisation.
QString hostData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zorvane Vox");
}

QStringList officeLogs()
{
    const QString folder = hostData() + QStringLiteral("/Log/Office");
    QStringList all;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("log_*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::ReadOnly);
        all << QString::fromLocal8Bit(file.readAll());
    }
    return all;
}

class DocHostTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        setDocHostTimeouts();
        for (const char *program : {"DocHost", "PageRaster"})
            ASSERT_TRUE(QFile::copy(zvtest::binaryPath(QLatin1String(program)), players->path() + QLatin1Char('/') + program));
        ASSERT_TRUE(documents().error.isEmpty()) << qPrintable(documents().error);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SwitchEffLen"), 400);
    }
    // Each run's document is a fresh copy, so that its cache is its own.
    QString copyOf(const QString &source)
    {
        const QString target = players->path() + QLatin1Char('/') + QString::number(++m_copies) + QLatin1Char('_')
                               + QFileInfo(source).fileName();
        QFile::copy(source, target);
        QFile file(target);
        file.open(QIODevice::Append);
        return target;
    }
    int m_copies = 0;
};

} // namespace

// DocHost's wait on LibreOffice ends before the library's wait on DocHost's first result, with
// room for its start: a slow document gets the suite's own time-out, not "转换超时" each time
TEST(DocHostLimits, TheOfficeSuitesLimitLiesInsideTheLibrarysWorkTimeOut)
{
    EXPECT_LE(ZOfficeSuite::ConvertMs + 10000, ZPlayerProtocol::Timeouts{}.work);
}

// A document is converted once: opened again unchanged it comes from the conversion cache without
// the office suite; changed since, it is not taken from there
TEST(DocHostLimits, ADocumentIsConvertedOnceUntilItChanges)
{
    ASSERT_TRUE(documents().error.isEmpty()) << qPrintable(documents().error);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString word = folder.filePath(QStringLiteral("once.docx"));
    ASSERT_TRUE(QFile::copy(documents().word, word));
    {
        ZConvertedPdf first;
        ASSERT_EQ(first.open(word, nullptr), ZConvertedPdf::Opened);
        EXPECT_EQ(first.pageCount(), 3);
    }
    const QString cached = ZConvertedPdf::cachedPdfPath(word);
    EXPECT_TRUE(QFileInfo::exists(cached)) << qPrintable(cached);
    EXPECT_TRUE(cached.startsWith(ZConvertedPdf::cacheFolder()));

    // No office suite on the path: only the cache can open it now
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray("/nonexistent"));
    ZConvertedPdf again;
    const ZConvertedPdf::Result reopened = again.open(word, nullptr);
    // The document touched: its old PDF is not what it shows any more
    QFile file(word);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    ZConvertedPdf changed;
    const ZConvertedPdf::Result afterChange = changed.open(word, nullptr);
    qputenv("PATH", path);
    EXPECT_EQ(reopened, ZConvertedPdf::Opened);
    EXPECT_EQ(again.pageCount(), 3);
    EXPECT_EQ(afterChange, ZConvertedPdf::NotInstalled) << "a changed document needs the suite again";
    EXPECT_NE(ZConvertedPdf::cachedPdfPath(word), cached);
}

// Page pictures are drawn at 96 pixels per inch, but never past the page segment's 7680 x 4320:
// a larger page keeps its aspect inside it
TEST(DocHostLimits, PagesPastTheSegmentAreScaledIntoItKeepingTheirAspect)
{
    struct Case
    {
        QSize points, pixels;
    };
    for (const Case &c : {Case{{612, 792}, {816, 1056}}, Case{{5760, 3240}, {7680, 4320}},
                          Case{{14400, 14400}, {4320, 4320}}, Case{{14400, 3600}, {7680, 1920}},
                          Case{{200000, 3}, {7680, 1}}, Case{{0, 0}, {0, 0}}})
        EXPECT_EQ(ZPdfDocument::pixelSize(c.points), c.pixels) << c.points.width() << " x " << c.points.height();

    // A real page of 150 x 100 inches, as PDF allows, drawn at its bounded size
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("large.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(150, 100), QPageSize::Inch));
        QPainter painter(&writer);
        painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), Qt::red);
    }
    ZPdfDocument document;
    ASSERT_TRUE(document.open(path));
    const QSize points = document.pageSizePoints(0);
    ASSERT_EQ(points, QSize(10800, 7200));
    const QSize pixels = ZPdfDocument::pixelSize(points);
    EXPECT_EQ(pixels, QSize(6480, 4320));
    const QImage picture = document.pagePicture(0, pixels);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), pixels);
    EXPECT_EQ(picture.pixel(pixels.width() / 2, pixels.height() / 2) & 0xffffffu, 0xff0000u);
}

// The library reads a page picture only when its header gives a size inside the segment's: a
// page past it is a null picture, as a missing one is, and the pages beside it still show
TEST(DocHostLimits, APagePictureLargerThanTheSegmentIsNotDecoded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage wide(7681, 2, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(folder.filePath(QStringLiteral("1.png"))));
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(Qt::green);
    ASSERT_TRUE(page.save(folder.filePath(QStringLiteral("2.png"))));
    QImage edge(7680, 2, QImage::Format_RGB32);
    edge.fill(Qt::blue);
    ASSERT_TRUE(edge.save(folder.filePath(QStringLiteral("3.png"))));

    ZPageFolder pages;
    ASSERT_TRUE(pages.setFolder(folder.path()));
    EXPECT_TRUE(pages.firstPage().isNull());
    QSize size;
    EXPECT_TRUE(pages.frame(0, -1, false, &size).isNull());
    EXPECT_EQ(pages.frame(1, -1, false, &size).size(), QSize(64, 48));
    EXPECT_EQ(pages.frame(2, -1, false, &size).size(), QSize(7680, 2)) << "the segment's own width is read";
}

TEST_F(DocHostTest, AWordDocumentBecomesItsPagesAndOpensAtOnceTheNextTime)
{
    const QString word = documents().word;
    const int logsBefore = officeLogs().size();
    auto item = documentItem<ZWordImageMediaItem>(0x2000, word);
    item->initMedia();
    ASSERT_TRUE(waitFor([&] { return item->initState() != 2; }, 60000)) << "still converting";
    ASSERT_EQ(item->initState(), 3) << qPrintable(item->info().excp);
    const QDir cache(item->pageFolder());
    EXPECT_EQ(cache.dirName(), QStringLiteral("office_cache"));
    ASSERT_TRUE(waitFor([&] { return cache.exists(QStringLiteral("done.txt")); }, 30000));
    EXPECT_EQ(cache.entryList({QStringLiteral("*.png")}, QDir::Files).size(), 3);
    EXPECT_EQ(item->pageCount(), 3);
    EXPECT_EQ(QFileInfo(cache.filePath(QStringLiteral("done.txt"))).size(), 0);
    const QImage first(cache.filePath(QStringLiteral("1.png")));
    EXPECT_EQ(first.size(), QSize(816, 1056)) << "a Letter page at 96 pixels per inch";
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(816, 1056));
    EXPECT_TRUE(near(middle(first), qRgb(255, 0, 0))) << "page 1 is red";
    EXPECT_TRUE(near(middle(QImage(cache.filePath(QStringLiteral("3.png")))), qRgb(0, 0, 255))) << "page 3 is blue";

    // The player's log: the request line, one page after the other, success, the end.
    ASSERT_TRUE(players->waitRuns(QStringLiteral("DocHost"), 0, true, 1000));
    ASSERT_TRUE(waitFor([&] { return officeLogs().size() == logsBefore + 1 && officeLogs().last().contains("DocHost Exit."); }, 15000));
    const QString log = officeLogs().last();
    EXPECT_TRUE(log.contains(QStringLiteral("Office 请求解析:  服务器名： ") + ZOfficeServer::instance()->serverName()
                             + QStringLiteral(" 当前桌面名: \"office1\"")))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("转换成功!")));
    EXPECT_LT(log.indexOf(QStringLiteral("第1页转换成功!")), log.indexOf(QStringLiteral("   转换成功!")))
        << "success right after page 1";
    EXPECT_LT(log.indexOf(QStringLiteral("   转换成功!")), log.indexOf(QStringLiteral("第2页转换成功!")));
    EXPECT_TRUE(log.contains(QStringLiteral("第3页转换成功!")));
    EXPECT_TRUE(log.contains(QStringLiteral("文档转换完成")));
    EXPECT_TRUE(log.contains(QStringLiteral("Quit done")));

    // The same document again: its finished cache, no player.
    auto again = documentItem<ZWordImageMediaItem>(0x2000, word);
    again->initMedia();
    ASSERT_TRUE(waitFor([&] { return again->initState() == 3; }, 5000));
    EXPECT_TRUE(again->officeDispacher().isNull()) << "no conversion asked for";
    EXPECT_EQ(officeLogs().size(), logsBefore + 1) << "no second DocHost ran";
}

TEST_F(DocHostTest, PagesTurnByHandStopAtBothEndsAndCrossFade)
{
    auto item = documentItem<ZWordImageMediaItem>(0x2000, documents().word);
    item->initMedia();
    ASSERT_TRUE(waitFor([&] { return item->initState() == 3; }, 60000)) << qPrintable(item->info().excp);
    ASSERT_TRUE(waitFor([&] { return item->pageCount() == 3; }, 30000));
    const QImage firstFrame = item->currentImage(nullptr);
    EXPECT_TRUE(near(middle(firstFrame), qRgb(255, 0, 0)));
    EXPECT_TRUE(item->currentImage(nullptr).isNull()) << "nothing new until the page changes";
    item->previousPage();
    EXPECT_EQ(item->currentPageIndex(), 0) << "no page before the first";

    // Half way the red page and the green one are both there. Judged by the switch's own clock: a
    // frame taken between 30 and 60 % of its length must show both; a busy machine that let no such
    // frame be taken turns back and tries again. The old page is drawn at 1 - f over black and the
    // new one at f over it, so red falls as (1 - f)^2: 41 at 60 %, 23 at 70 % (a frame there once
    // failed a limit of 60).
    bool sawMiddle = false;
    bool sawBlend = false;
    for (int attempt = 0; attempt < 20 && !sawMiddle; ++attempt) {
        if (item->currentPageIndex() == 1) {
            item->previousPage();
            while (item->isSwitching())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            item->currentImage(nullptr);
        }
        QElapsedTimer clock;
        clock.start();
        item->nextPage();
        const qint64 turned = clock.elapsed();
        EXPECT_EQ(item->currentPageIndex(), 1);
        ASSERT_TRUE(item->isSwitching());
        const qint64 length = item->switchLength();
        while (item->isSwitching()) {
            const qint64 before = clock.elapsed() - turned;
            const QImage frame = item->currentImage(nullptr);
            const qint64 after = clock.elapsed();
            const QRgb colour = frame.isNull() ? QRgb(0) : middle(frame);
            if (!frame.isNull() && before * 10 >= length * 3 && after * 10 <= length * 6) {
                sawMiddle = true;
                sawBlend = sawBlend || (qRed(colour) > 30 && qGreen(colour) > 60);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    ASSERT_TRUE(sawMiddle) << "no frame was taken inside the switch in 20 tries";
    EXPECT_TRUE(sawBlend) << "the pages cross-fade";
    EXPECT_TRUE(near(middle(item->currentImage(nullptr)), qRgb(0, 255, 0))) << "page 2 is green";

    item->setInverted(true);
    EXPECT_TRUE(near(middle(item->currentImage(nullptr)), qRgb(255, 0, 255))) << "inverted green";
    item->setInverted(false);

    ZConfiger::instance()->setConfigValue(QStringLiteral("SwitchEffLen"), 0);
    item->nextPage();
    EXPECT_FALSE(item->isSwitching()) << "no cross-fade without a length";
    EXPECT_TRUE(near(middle(item->currentImage(nullptr)), qRgb(0, 0, 255)));
    item->nextPage();
    EXPECT_EQ(item->currentPageIndex(), 2) << "no page after the last";
    item->setPage(7);
    EXPECT_EQ(item->currentPageIndex(), 2) << "a page past the end shows the last";

    // Automatic turning only while a program shows the document, at 1000 ms at the shortest.
    item->setPage(0);
    item->setAutoTurn(true, 10);
    EXPECT_TRUE(item->isPageTimerActive());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(item->currentPageIndex(), 0) << "no program shows it: no turn";
    item->setAutoTurn(false, 10);
    EXPECT_FALSE(item->isPageTimerActive());
}

TEST_F(DocHostTest, APdfIsRasterisedByPageRasterAsPdftoppmDoes)
{
    const QString pdf = copyOf(documents().pdf);
    auto item = documentItem<ZPDFMediaItem>(0x4000, pdf);
    item->initMedia();
    ASSERT_TRUE(waitFor([&] { return item->initState() != 2; }, 30000));
    ASSERT_EQ(item->initState(), 3) << qPrintable(item->info().excp);
    EXPECT_TRUE(item->officeDispacher().isNull()) << "no document player for a PDF";
    EXPECT_EQ(item->pageCount(), 3);
    QTemporaryDir reference(zvtest::privateRoot() + QStringLiteral("/ref-XXXXXX"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                                                pdf, reference.path() + QStringLiteral("/page")}),
              0);
    for (int page = 1; page <= 3; ++page) {
        const QImage ours(QDir(item->pageFolder()).filePath(QStringLiteral("%1.png").arg(page)));
        const QImage theirs(reference.path() + QStringLiteral("/page-%1.png").arg(page));
        ASSERT_FALSE(ours.isNull());
        ASSERT_FALSE(theirs.isNull());
        EXPECT_LE(qAbs(ours.width() - theirs.width()), 1);
        EXPECT_LE(qAbs(ours.height() - theirs.height()), 2);
        EXPECT_TRUE(near(middle(ours), middle(theirs), 8)) << "page " << page;
    }

    // A file that is no PDF fails with the rasteriser's failure.
    QFile bad(players->path() + QStringLiteral("/bad.pdf"));
    bad.open(QIODevice::WriteOnly);
    bad.write("not a pdf");
    bad.close();
    auto broken = documentItem<ZPDFMediaItem>(0x4000, bad.fileName());
    broken->initMedia();
    ASSERT_TRUE(waitFor([&] { return broken->initState() == 4; }, 15000));
    EXPECT_EQ(broken->info().excp, QStringLiteral("加载失败"));

    auto missing = documentItem<ZPDFMediaItem>(0x4000, players->path() + QStringLiteral("/gone.pdf"));
    missing->initMedia();
    ASSERT_TRUE(waitFor([&] { return missing->initState() == 4; }, 5000));
    EXPECT_EQ(missing->info().excp, QStringLiteral("文件不存在:%1").arg(players->path() + QStringLiteral("/gone.pdf")));
    EXPECT_EQ(missing->sourceState(), 6);
}

TEST_F(DocHostTest, DocHostRefusesAModeItHasNoConverterForAndAFolderOutsideTheCache)
{
    const struct
    {
        int mode;
        QString argument;
        QString reason;
    } cases[] = {
        {7, QStringLiteral("/tmp/x/office_cache"), QStringLiteral("不支持的模式:7")},
        {0, players->path(), QStringLiteral("缓存目录无效")},
    };
    for (const auto &step : cases) {
        auto dispatcher = ZOfficeServer::instance()->createOfficeDispacher(step.mode, documents().word, step.argument);
        int result = -1;
        QString reason;
        dispatcher->connectOutcome(dispatcher.data(), [&](int r, const QString &text) {
            result = r;
            reason = text;
        });
        ASSERT_TRUE(waitFor([&] { return result >= 0; }, 20000)) << step.mode;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(reason, step.reason);
        dispatcher->quit();
    }
    EXPECT_FALSE(QDir(players->path()).exists(QStringLiteral("1.png"))) << "nothing written outside the cache";
}

TEST(DocHostProgram, EndsAtOnceWithoutTheServersWordsAndSoonWithoutItsServer)
{
    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(zvtest::binaryPath(QStringLiteral("DocHost")), {QStringLiteral("zorvane"), QStringLiteral("x"), QStringLiteral("y")});
    ASSERT_TRUE(host.waitForFinished(10000));
    EXPECT_EQ(host.exitCode(), 0);

    const QStringList before = officeLogs();
    QElapsedTimer clock;
    clock.start();
    host.start(zvtest::binaryPath(QStringLiteral("DocHost")),
               {QStringLiteral("Zorvane"), QStringLiteral("{00000000-0000-0000-0000-000000000000}"), QStringLiteral("key")});
    ASSERT_TRUE(host.waitForFinished(15000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    const QStringList after = officeLogs();
    ASSERT_EQ(after.size(), before.size() + 1) << "a log of its own";
    EXPECT_TRUE(after.last().contains(QStringLiteral("\"connect server failed, server name: \" \"{00000000-0000-0000-0000-000000000000}\"")))
        << qPrintable(after.last());
    EXPECT_TRUE(QDir(hostData() + QStringLiteral("/dump")).exists());
}

TEST(DocHostParts, QuitActionsRunNewestFirstAndCaptureArgumentsSplitAtCommasThenBars)
{
    ZWordConverter converter(QStringLiteral("/doc.docx"), QStringLiteral("/x/office_cache"));
    QStringList order;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        converter.addQuitAction([&order, name] { order << name; });
    converter.quit();
    EXPECT_EQ(order, (QStringList{"C", "B", "A"}));
    converter.quit();
    EXPECT_EQ(order.size(), 3) << "the actions run once";

    const ZCaptureArgument hook = ZCaptureArgument::parse(QStringLiteral("{key}|{event}|2,1920,1080,1"));
    EXPECT_EQ(hook.segmentKey, QStringLiteral("{key}"));
    EXPECT_EQ(hook.eventName, QStringLiteral("{event}"));
    EXPECT_EQ(hook.startSlide, 2);
    EXPECT_EQ(QSize(hook.width, hook.height), QSize(1920, 1080));
    EXPECT_TRUE(hook.alwaysHook);
    EXPECT_FALSE(ZCaptureArgument::parse(QStringLiteral("k|e|x,1,2,0")).alwaysHook);
    EXPECT_EQ(ZCaptureArgument::parse(QStringLiteral("k|e|x,1,2,0")).startSlide, 0) << "not a number reads 0";

    EXPECT_TRUE(ZOfficeConverterBase::isOfficeCache(QStringLiteral("/a/b/office_cache")));
    EXPECT_TRUE(ZOfficeConverterBase::isOfficeCache(QStringLiteral("/a/office_cache/sheet.dat")));
    EXPECT_FALSE(ZOfficeConverterBase::isOfficeCache(QStringLiteral("/a/b/elsewhere")));
    EXPECT_FALSE(ZOfficeConverterBase::isOfficeCache(QString()));
    EXPECT_EQ(ZOfficeConverterBase::createConverter(7, QStringLiteral("/d"), QStringLiteral("/x/office_cache"), nullptr), nullptr);
    std::unique_ptr<ZOfficeConverterBase> word(
        ZOfficeConverterBase::createConverter(0, QStringLiteral("/d"), QStringLiteral("/x/office_cache"), nullptr));
    EXPECT_TRUE(qobject_cast<ZWordConverter *>(word.get()));
}

TEST_F(DocHostTest, AWordItemOfALibraryPackOpenedFromAPoolThreadIsReadyOnceConverted)
{
    ZDataPack pack;
    pack.setValue(QStringLiteral("type"), 0x2000);
    pack.setValue(QStringLiteral("resourceid"), QStringLiteral("{doc-of-a-pack}"));
    const QString word = copyOf(documents().word);
    pack.setValue(QStringLiteral("path"), word);
    pack.setValue(QStringLiteral("name"), QFileInfo(word).fileName());
    std::unique_ptr<ZMediaItemBase> made(ZOfficeMedia::createFromPack(pack));
    auto *item = qobject_cast<ZWordImageMediaItem *>(made.get());
    ASSERT_TRUE(item);
    std::thread pool([item] { item->initMedia(); });
    pool.join();
    ASSERT_TRUE(waitFor([&] { return item->initState() != 2; }, 60000));
    EXPECT_EQ(item->initState(), 3) << qPrintable(item->info().excp);
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(816, 1056));
}

namespace {
// The library's end played by the test: a local server that DocHost connects to, frames written
// by hand.
class ScriptedLibrary
{
public:
    explicit ScriptedLibrary(const QStringList &environment = {})
    {
        m_name = QStringLiteral("{%1}").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
        const QString path = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath())).filePath(m_name);
        m_server.listen(path);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : environment)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        m_host.setProcessEnvironment(env);
        m_host.setProcessChannelMode(QProcess::ForwardedChannels);
        m_host.start(zvtest::binaryPath(QStringLiteral("DocHost")), {QStringLiteral("Zorvane"), m_name, m_key});
        m_host.waitForStarted(10000);
    }
    ~ScriptedLibrary()
    {
        if (m_host.state() != QProcess::NotRunning) {
            m_host.kill();
            m_host.waitForFinished(5000);
        }
    }
    // The connection and its key.
    bool accept()
    {
        if (!zvtest::waitUntil([&] { return m_server.hasPendingConnections() || m_server.waitForNewConnection(50); }, 10000))
            return false;
        m_socket = m_server.nextPendingConnection();
        return zvtest::waitUntil([&] {
            m_socket->waitForReadyRead(20);
            m_received += m_socket->readAll();
            return m_received.size() >= m_key.size();
        }, 5000) && m_received.left(m_key.size()) == m_key.toLatin1() && (m_received.remove(0, m_key.size()), true);
    }
    void write(const QByteArray &bytes)
    {
        m_socket->write(bytes);
        m_socket->flush();
    }
    static QByteArray frame(const std::function<void(QDataStream &)> &fill)
    {
        QByteArray block;
        QDataStream stream(&block, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_12);
        fill(stream);
        return block.toBase64() + "<<";
    }
    // The next frame from DocHost: its type and stream, within the time.
    bool next(qint32 *type, QByteArray *block, int timeoutMs)
    {
        const bool got = zvtest::waitUntil([&] {
            if (m_socket->state() == QLocalSocket::ConnectedState)
                m_socket->waitForReadyRead(20);
            m_received += m_socket->readAll();
            return m_received.contains("<<");
        }, timeoutMs);
        if (!got)
            return false;
        const int end = m_received.indexOf("<<");
        *block = QByteArray::fromBase64(m_received.left(end));
        m_received.remove(0, end + 2);
        QDataStream stream(*block);
        stream.setVersion(QDataStream::Qt_5_12);
        stream >> *type;
        return true;
    }
    QProcess &host() { return m_host; }

private:
    QLocalServer m_server;
    QLocalSocket *m_socket = nullptr;
    QProcess m_host;
    QString m_name;
    const QString m_key = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    QByteArray m_received;
};
} // namespace

TEST(DocHostClient, TakesSplitFramesAnswersOnceAndEndsOnQuitAfterSendingItsOwnQuit)
{
    ScriptedLibrary library;
    ASSERT_TRUE(library.accept()) << "DocHost connects and sends its key";
    // A heartbeat, then Open with a folder outside the cache cut in three pieces; a second Open
    // in the same arrival is ignored.
    const QByteArray open = ScriptedLibrary::frame([](QDataStream &s) {
        s << qint32(1) << qint32(0) << QStringLiteral("/no/such.docx") << QStringLiteral("/tmp/elsewhere");
    });
    library.write("<<" + open.left(5));
    library.write(open.mid(5, 7));
    QThread::msleep(50);
    library.write(open.mid(12) + open);
    qint32 type = -1;
    QByteArray block;
    ASSERT_TRUE(library.next(&type, &block, 10000));
    EXPECT_EQ(type, 1);
    {
        QDataStream stream(block);
        stream.setVersion(QDataStream::Qt_5_12);
        qint32 code = 0;
        QString text;
        stream >> code >> text;
        EXPECT_EQ(text, QStringLiteral("缓存目录无效"));
    }
    EXPECT_FALSE(library.next(&type, &block, 500)) << "the second Open is not answered";

    library.write(ScriptedLibrary::frame([](QDataStream &s) { s << qint32(5); }));
    ASSERT_TRUE(library.next(&type, &block, 5000));
    EXPECT_EQ(type, 2) << "DocHost says it quits";
    EXPECT_EQ(block.mid(4), QByteArray::fromHex("0000000100")) << "an empty zero-terminated text";
    ASSERT_TRUE(library.host().waitForFinished(8000));
    EXPECT_EQ(library.host().exitCode(), 0);
    const QString log = officeLogs().last();
    EXPECT_TRUE(log.contains(QStringLiteral("Recv Msg [Quit]")));
    EXPECT_GE(log.count(QStringLiteral("Heatbeat start ...")), 2) << "one at the start, one for the heartbeat";
    EXPECT_TRUE(log.contains(QStringLiteral("DocHost Exit.")));
}

TEST(DocHostClient, EndsWhenTheHeartbeatsStop)
{
    const int logsBefore = officeLogs().size();
    ScriptedLibrary library({QStringLiteral("ZV_DOCHOST_WATCHDOG_MS=1500")});
    ASSERT_TRUE(library.accept());
    const QString started = QStringLiteral("Heatbeat start ...");
    // The watches started in this run's log
    const auto watches = [&] {
        const QStringList logs = officeLogs();
        return logs.size() == logsBefore + 1 ? logs.last().count(started) : 0;
    };
    // One watch at the start; each heartbeat, sent at the library's pace, is taken (its watch
    // started again) before the next goes
    ASSERT_TRUE(zvtest::waitUntil([&] { return watches() == 1; }, 10000));
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(500);
        library.write("<<");
        ASSERT_TRUE(zvtest::waitUntil([&] { return watches() == i + 2; }, 10000)) << "heartbeat " << i + 1 << " not taken";
    }
    ASSERT_EQ(library.host().state(), QProcess::Running) << "heartbeats keep it alive past the watchdog's time";
    qint32 type = -1;
    QByteArray block;
    ASSERT_TRUE(library.next(&type, &block, 10000));
    EXPECT_EQ(type, 2) << block.toHex().constData();
    ASSERT_TRUE(library.host().waitForFinished(8000));
    // It ended for the silence after the last heartbeat, not before it
    const QString log = officeLogs().last();
    const int ended = log.indexOf(QStringLiteral("No heartbeat detected, process exit."));
    ASSERT_GE(ended, 0) << qPrintable(log);
    EXPECT_EQ(log.left(ended).count(started), 4) << qPrintable(log);
    EXPECT_EQ(log.count(started), 4) << qPrintable(log);
}
