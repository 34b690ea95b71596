// Workbooks: DocHost turns the first sheet of a workbook made here by LibreOffice into its sheet
// record (picture, column and row edges); the Excel item reads it and shows the sheet page by
// page or as a scroll; the page maker's cuts on pictures whose pixels tell the rows apart.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "bridgefixture.h"
#include "kinds/bridge/st_officemediastru.h"
#include "base/core/zdatapack.h"
#include "platform/zconfig/zconfiger.h"
#include "apps/dochost/zexcelconverter.h"
#include "apps/dochost/zexcelflatsheet.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "kinds/bridge/excel/zexcelpagemaker.h"
#include "base/common/zmd5cachemanager.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zofficetransfer.h"
#include "zvtestenv.h"
#include "zvworkbooks.h"

namespace {

struct Books
{
    QString error;
    QString small;  // A1:C20, columns 48 pt, rows 15 pt, rows alternately red and blue
    QString tall;   // A1:B100, columns 60 pt, rows 15 pt (2000 pixels high)
    QString offset; // used range C5:D6
    QString wide;   // 10 columns of 400 pt, 2 rows
};

const Books &books()
{
    static const Books made = [] {
        Books b;
        const QString folder = zvtest::privateRoot() + QStringLiteral("/workbooks");
        const QList<double> twenty = QVector<double>(20, 15.0).toList();
        zvtest::Workbook small{0, 0, {48, 48, 48}, twenty, {QStringLiteral("#ff0000"), QStringLiteral("#0000ff")}};
        zvtest::Workbook tall{0, 0, {60, 60}, QVector<double>(100, 15.0).toList(), {}};
        zvtest::Workbook offset{4, 2, {48, 72}, {12, 18}, {}};
        zvtest::Workbook wide{0, 0, QVector<double>(10, 400.0).toList(), {15, 15}, {}};
        b.error = zvtest::makeWorkbooks(folder, {{QStringLiteral("small"), small},
                                                 {QStringLiteral("tall"), tall},
                                                 {QStringLiteral("offset"), offset},
                                                 {QStringLiteral("wide"), wide}});
        b.small = folder + QStringLiteral("/small.xlsx");
        b.tall = folder + QStringLiteral("/tall.xlsx");
        b.offset = folder + QStringLiteral("/offset.xlsx");
        b.wide = folder + QStringLiteral("/wide.xlsx");
        return b;
    }();
    return made;
}

ExcelPageCache readRecord(const QString &path)
{
    ExcelPageCache record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    QDataStream stream(&file);
    stream >> record;
    return record;
}

QList<double> steps(double step, int count)
{
    QList<double> list;
    for (int i = 1; i <= count; ++i)
        list.append(step * i);
    return list;
}

bool sameColour(QRgb a, QRgb b, int tolerance = 40)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A sheet picture whose pixel rows carry their own number: red = y % 256, green = y / 256.
ExcelPageCache numberedSheet(int width, int height, const QList<double> &rows)
{
    ExcelPageCache sheet;
    sheet.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.image.setPixel(x, y, qRgb(y % 256, y / 256, 200));
    sheet.columns = {double(width)};
    sheet.rows = rows;
    return sheet;
}

int rowOf(const QImage &page, int x, int y)
{
    const QRgb pixel = page.pixel(x, y);
    return qBlue(pixel) == 200 ? qRed(pixel) + 256 * qGreen(pixel) : -1;
}

class ExcelTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        setDocHostTimeouts();
        ASSERT_TRUE(QFile::copy(zvtest::binaryPath(QStringLiteral("DocHost")), players->path() + QStringLiteral("/DocHost")));
        ASSERT_TRUE(books().error.isEmpty()) << qPrintable(books().error);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SwitchEffLen"), 0);
    }
    // Each item's workbook is a fresh copy, so that its cache is its own.
    // A file the scripted player takes for a workbook; its content (and so its cache) is its own.
    QString fakeBook()
    {
        const QString path = players->path() + QStringLiteral("/fake%1.xlsx").arg(++m_copies);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("not a workbook " + QByteArray::number(m_copies) + QByteArray::number(qint64(this)));
        return path;
    }
    QString copyOf(const QString &source)
    {
        const QString target = players->path() + QLatin1Char('/') + QString::number(++m_copies) + QLatin1Char('_')
                               + QFileInfo(source).fileName();
        QFile::copy(source, target);
        return target;
    }
    std::unique_ptr<ZExcelMediaItem> readySheet(const QString &book)
    {
        auto item = documentItem<ZExcelMediaItem>(0x8000, copyOf(book));
        item->initMedia();
        EXPECT_TRUE(waitFor([&] { return item->initState() != 2; }, 90000)) << "still converting";
        EXPECT_EQ(item->initState(), 3) << qPrintable(item->info().excp);
        return item;
    }
    int m_copies = 0;
};

} // namespace

TEST(ExcelCells, NamesCountColumnsFromZeroAsLettersThenTheRow)
{
    const struct
    {
        int row;
        int column;
        const char *name;
    } cases[] = {{1, 0, "A1"}, {3, 25, "Z3"}, {7, 26, "AA7"}, {1, 701, "ZZ1"}, {20, 702, "AAA20"}, {250, 2, "C250"}};
    for (const auto &c : cases)
        EXPECT_EQ(ZExcelFlatSheet::cellName(c.row, c.column), QLatin1String(c.name)) << c.column;
    EXPECT_EQ(ZExcelFlatSheet::points(QStringLiteral("0.6665in")), 48.0) << "whole twentieths of a point";
    EXPECT_EQ(ZExcelFlatSheet::points(QStringLiteral("0.2083in")), 15.0);
    EXPECT_EQ(ZExcelFlatSheet::points(QStringLiteral("2.54cm")), 72.0);
    EXPECT_EQ(ZExcelFlatSheet::points(QStringLiteral("wide")), -1);

    int whole = -1;
    EXPECT_EQ(ZExcelConverter::edges({48, 48, 48}, 4096, &whole), (QList<double>{64, 128, 192}));
    EXPECT_EQ(whole, 3);
    EXPECT_EQ(ZExcelConverter::edges({1500, 1500, 1500, 1500}, 4096, &whole), (QList<double>{2000, 4000, 4096}))
        << "the column that crosses the limit ends the list with it";
    EXPECT_EQ(whole, 2);
}

TEST_F(ExcelTest, TheFirstSheetBecomesItsRecordWithPictureAndEdges)
{
    const QString cacheFolder = players->path() + QStringLiteral("/cache");
    QDir().mkpath(cacheFolder);
    const QString output = cacheFolder + QStringLiteral("/office_cache");
    ZExcelConverter converter(books().small, output);
    ASSERT_TRUE(converter.convert());
    const ExcelPageCache record = readRecord(output);
    EXPECT_EQ(record.image.size(), QSize(193, 401)) << "the used range plus one pixel each way";
    EXPECT_EQ(record.columns, (QList<double>{64, 128, 192}));
    EXPECT_EQ(record.rows, steps(20, 20));
    // Row 1 red, row 2 blue, ... (the cells' grounds), taken away from the numbers' digits.
    EXPECT_TRUE(sameColour(record.image.pixel(3, 3), qRgb(255, 0, 0))) << std::hex << record.image.pixel(3, 3);
    EXPECT_TRUE(sameColour(record.image.pixel(3, 23), qRgb(0, 0, 255))) << std::hex << record.image.pixel(3, 23);
    EXPECT_TRUE(sameColour(record.image.pixel(130, 383), qRgb(0, 0, 255))) << "row 20 of column C";
    EXPECT_TRUE(sameColour(record.image.pixel(192, 400), qRgb(255, 255, 255))) << "the extra pixel";
    EXPECT_TRUE(QDir(cacheFolder).entryList(QDir::Files | QDir::Hidden).size() == 1) << "nothing but the record";

    // A used range from C5 on: the edges count from its corner.
    const QString offsetOut = cacheFolder + QStringLiteral("/offset/office_cache");
    QDir().mkpath(QFileInfo(offsetOut).path());
    ZExcelConverter offset(books().offset, offsetOut);
    ASSERT_TRUE(offset.convert());
    const ExcelPageCache moved = readRecord(offsetOut);
    EXPECT_EQ(moved.columns, (QList<double>{64, 160}));
    EXPECT_EQ(moved.rows, (QList<double>{16, 40}));
    EXPECT_EQ(moved.image.size(), QSize(161, 41));

    // Columns past 4096 pixels: cut there.
    const QString wideOut = cacheFolder + QStringLiteral("/wide/office_cache");
    QDir().mkpath(QFileInfo(wideOut).path());
    ZExcelConverter wide(books().wide, wideOut);
    ASSERT_TRUE(wide.convert());
    const ExcelPageCache cut = readRecord(wideOut);
    EXPECT_EQ(cut.image.width(), 4096);
    EXPECT_EQ(cut.columns.size(), 8);
    EXPECT_NEAR(cut.columns.value(6), 7 * 400 * 4.0 / 3.0, 1e-6);
    EXPECT_EQ(cut.columns.last(), 4096);
    EXPECT_EQ(cut.rows, (QList<double>{20, 40}));
}

TEST_F(ExcelTest, ARecordThatCannotBeWrittenIsAFailureWithItsPath)
{
    const QString output = players->path() + QStringLiteral("/missing/office_cache");
    auto dispatcher = ZOfficeServer::instance()->createOfficeDispacher(1, books().small, output);
    int result = -1;
    QString reason;
    dispatcher->connectOutcome(dispatcher.data(), [&](int r, const QString &text) {
        result = r;
        reason = text;
    });
    ASSERT_TRUE(waitFor([&] { return result >= 0; }, 90000));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(reason, QStringLiteral("创建缓存文件失败:") + output);
    EXPECT_FALSE(QFileInfo::exists(output));
    dispatcher->quit();
}

TEST(ExcelPages, RowsThatNoLongerFitStartTheNextPageAndTallRowsAreCut)
{
    EXPECT_EQ(splitPageBreaks({300, 600, 900}, 500), (QList<double>{300, 600, 900}));
    EXPECT_EQ(splitPageBreaks({1200}, 500), (QList<double>{500, 1000, 1200}));
    EXPECT_EQ(splitPageBreaks({100, 200, 250}, 500), (QList<double>{250}));
    EXPECT_EQ(splitPageBreaks({250, 500}, 500), (QList<double>{500})) << "a page exactly filled is not broken early";

    ExcelPageSetting settings;
    settings.pageSize = QSize(100, 500);
    settings.m1 = 5;
    settings.m2 = 7;
    settings.m3 = 3;
    settings.m4 = 9;
    settings.colour = QColor(0, 255, 0);
    const st_ExcelPageSetStru pages = makeExcelPages(numberedSheet(100, 1200, {1200}), settings, false);
    ASSERT_EQ(pages.count, 3);
    const QImage second = pages.producer(1);
    EXPECT_EQ(second.size(), QSize(108, 516));
    EXPECT_EQ(rowOf(second, 5, 7), 500) << "page 2 starts at 500";
    EXPECT_EQ(rowOf(second, 50, 506), 999) << "the page's last pixel row";
    EXPECT_EQ(second.pixel(2, 100), qRgb(0, 255, 0)) << "left margin";
    EXPECT_EQ(second.pixel(50, 510), qRgb(0, 255, 0)) << "bottom margin";
    const QImage last = pages.producer(2);
    EXPECT_EQ(rowOf(last, 5, 7 + 199), 1199);
    EXPECT_EQ(last.pixel(50, 7 + 260), qRgb(0, 255, 0)) << "below the sheet: background";

    // A narrow sheet is centred; inverting touches the sheet, not the background.
    settings.pageSize = QSize(600, 300);
    settings.m1 = 20;
    const st_ExcelPageSetStru narrow = makeExcelPages(numberedSheet(400, 300, {300}), settings, true);
    const QImage page = narrow.producer(0);
    EXPECT_EQ(page.pixel(119, 50), qRgb(0, 255, 0));
    EXPECT_EQ(page.pixel(120, 50), qRgb(255 - 43, 255, 55)) << "row 43 inverted at x 120";
    EXPECT_EQ(page.pixel(520, 50), qRgb(0, 255, 0));
}

TEST(ExcelPages, AScrollShowsTheEndThenTheGapThenTheStartAgain)
{
    ExcelPageSetting settings;
    settings.turnPages = false;
    settings.pageSize = QSize(50, 400);
    settings.scrollSpeed = 50;
    settings.colour = QColor(0, 0, 0);
    const st_ExcelPageSetStru scroll = makeExcelPages(numberedSheet(50, 1000, {500, 1000}), settings, false);
    EXPECT_EQ(scroll.count, 1050);
    const QImage window = scroll.producer(800);
    EXPECT_EQ(rowOf(window, 10, 0), 800);
    EXPECT_EQ(rowOf(window, 10, 199), 999);
    EXPECT_EQ(window.pixel(10, 200), qRgb(0, 0, 0)) << "the gap";
    EXPECT_EQ(window.pixel(10, 249), qRgb(0, 0, 0));
    EXPECT_EQ(rowOf(window, 10, 250), 0) << "the start again";
    EXPECT_EQ(rowOf(window, 10, 399), 149);
    EXPECT_EQ(rowOf(scroll.producer(0), 10, 399), 399);
}

// Settings from an old record or a command pack are held to the editor's bounds: a content
// height of 0 no longer cuts pages for ever, and rows that open no page still give one page.
TEST(ExcelPages, SettingsOutsideTheBoundsAreHeldToThemAndASheetAlwaysHasAPage)
{
    struct Case
    {
        const char *what;
        QSize size;
        int margin;
        QList<double> rows;
        int pages;
        QSize page;
    };
    const Case cases[] = {
        {"height 0 becomes 64", QSize(100, 0), 0, {100, 200, 300}, 5, QSize(100, 64)},
        {"a huge height becomes 4096", QSize(100, 9000), 0, {300}, 1, QSize(100, 4096)},
        {"margins over 1000 become 1000", QSize(100, 300), 5000, {300}, 1, QSize(2100, 2300)},
        {"negative margins become 0", QSize(100, 300), -40, {300}, 1, QSize(100, 300)},
        {"no row edge: the whole picture", QSize(100, 500), 0, {}, 1, QSize(100, 500)},
        {"only an edge at 0: the whole picture", QSize(100, 500), 0, {0}, 1, QSize(100, 500)},
    };
    for (const Case &c : cases) {
        ExcelPageSetting settings;
        settings.pageSize = c.size;
        settings.m1 = settings.m2 = settings.m3 = settings.m4 = c.margin;
        const st_ExcelPageSetStru pages = makeExcelPages(numberedSheet(100, 300, c.rows), settings, false);
        EXPECT_EQ(pages.count, c.pages) << c.what;
        ASSERT_TRUE(pages.producer) << c.what;
        const QImage last = pages.producer(pages.count - 1);
        EXPECT_EQ(last.size(), c.page) << c.what;
    }
    // The whole picture's one page holds its last row.
    ExcelPageSetting settings;
    settings.pageSize = QSize(100, 500);
    const QImage whole = makeExcelPages(numberedSheet(100, 300, {}), settings, false).producer(0);
    EXPECT_EQ(rowOf(whole, 10, 0), 0);
    EXPECT_EQ(rowOf(whole, 10, 299), 299);

    // A scroll without a gap over a picture one row high still has a length to wrap by.
    settings.turnPages = false;
    settings.scrollSpeed = 0;
    ExcelPageCache thin = numberedSheet(100, 1, {1});
    const st_ExcelPageSetStru scroll = makeExcelPages(thin, settings, false);
    EXPECT_GE(scroll.count, 1);
    EXPECT_EQ(rowOf(scroll.producer(0), 10, 0), 0);
    EXPECT_EQ(clampedPageSetting(settings).pageSize, QSize(100, 500));
}

TEST_F(ExcelTest, AWorkbookItemShowsItsSheetAndOpensFromItsRecordTheNextTime)
{
    auto item = readySheet(books().small);
    ASSERT_EQ(item->initState(), 3);
    EXPECT_EQ(item->pageCount(), 1);
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(193, 401)) << "a sheet no higher than 1080";
    EXPECT_EQ(item->pageSetting().pageSize, QSize(193, 401));
    const QString record = ZMD5CacheManager::instance()->officeCachePath(item->info().path);
    EXPECT_TRUE(QFileInfo(record).isFile());
    EXPECT_EQ(QFileInfo(record).fileName(), QStringLiteral("office_cache"));
    const QImage frame = item->currentImage(nullptr);
    ASSERT_EQ(frame.size(), QSize(193, 401));
    EXPECT_TRUE(sameColour(frame.pixel(3, 3), qRgb(255, 0, 0)));
    EXPECT_TRUE(item->currentImage(nullptr).isNull()) << "nothing new";
    // Its library tile shows that first page, not the kind's icon
    ASSERT_TRUE(waitFor([&] { return !item->thumbnail().isNull(); }, 5000));
    const QImage tile = item->thumbnail().toImage();
    EXPECT_EQ(tile.size(), QSize(193, 401));
    EXPECT_TRUE(sameColour(tile.pixel(3, 3), qRgb(255, 0, 0)));

    // The same document again: its record, no player.
    auto again = documentItem<ZExcelMediaItem>(0x8000, item->info().path);
    again->initMedia();
    ASSERT_TRUE(waitFor([&] { return again->initState() == 3; }, 5000));
    EXPECT_TRUE(again->officeDispacher().isNull()) << "no conversion asked for";

    // A record with empty edges is converted again (once no item holds the finished conversion).
    const QString book = item->info().path;
    item.reset();
    again.reset();
    ExcelPageCache empty = readRecord(record);
    empty.rows.clear();
    {
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream stream(&file);
        stream << empty;
    }
    auto third = documentItem<ZExcelMediaItem>(0x8000, book);
    third->initMedia();
    ASSERT_TRUE(waitFor([&] { return third->initState() != 2; }, 90000));
    EXPECT_EQ(third->initState(), 3) << qPrintable(third->info().excp);
    EXPECT_FALSE(third->officeDispacher().isNull());
    EXPECT_EQ(readRecord(record).rows.size(), 20);
}

// The page editor's Ok on a shown sheet: the next frames bring the first page of the new height,
// never "nothing new" for ever.
TEST_F(ExcelTest, ANewPageHeightOnAShownSheetBringsItsFirstPage)
{
    auto item = readySheet(books().small);
    ASSERT_EQ(item->initState(), 3);
    ASSERT_EQ(item->currentImage(nullptr).size(), QSize(193, 401));
    EXPECT_TRUE(item->currentImage(nullptr).isNull()) << "nothing new";
    ExcelPageSetting layout = item->pageSetting();
    layout.pageSize = QSize(193, 300);
    layout.turnPages = true;
    item->applyLayout(layout);
    EXPECT_EQ(item->pageCount(), 2);
    // The frame thread asks at its pace, events run between its requests
    QImage page;
    const bool shown = waitFor([&] {
        const QImage frame = item->currentImage(nullptr);
        if (!frame.isNull())
            page = frame;
        return !page.isNull();
    }, 5000);
    ASSERT_TRUE(shown) << "no picture of the new layout";
    EXPECT_EQ(page.size(), QSize(193, 300));
    EXPECT_TRUE(sameColour(page.pixel(3, 290), qRgb(255, 0, 0))) << "row 15 ends the first page";
}

TEST_F(ExcelTest, ATallSheetIsCutAtRowEdgesAndScrollsWrappingAround)
{
    auto item = readySheet(books().tall);
    ASSERT_EQ(item->initState(), 3);
    const ExcelPageCache sheet = item->sheet();
    ASSERT_EQ(sheet.image.size(), QSize(161, 2001));
    // 1080 / 20 = 54 rows on page 1, the other 46 on page 2, each on a canvas 1080 high.
    EXPECT_EQ(item->pageCount(), 2);
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(161, 1080));
    EXPECT_EQ(item->currentImage(nullptr).size(), QSize(161, 1080));
    item->nextPage();
    const QImage second = item->currentImage(nullptr);
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second.pixel(80, 930), qRgb(255, 255, 255)) << "page 2 ends at its last row, 920 high";
    item->nextPage();
    EXPECT_EQ(item->currentPageIndex(), 1) << "page mode stops at the end";

    // Scroll mode, 7 pixels a frame, the end gap 50 and margins.
    ExcelPageSetting layout = item->pageSetting();
    layout.turnPages = false;
    layout.turnInterval = 7;
    layout.pageSize = QSize(161, 500);
    layout.m2 = 10;
    layout.m4 = 10;
    item->applyLayout(layout);
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(161, 520));
    EXPECT_EQ(item->pageCount(), (2051 - 1) / 480 + 1) << "the scroll count rule";
    EXPECT_EQ(item->scrollPosition(), 0);
    const QImage first = item->currentImage(nullptr);
    EXPECT_EQ(item->scrollPosition(), 7);
    const QImage next = item->currentImage(nullptr);
    EXPECT_EQ(item->scrollPosition(), 14);
    ASSERT_EQ(first.size(), QSize(161, 520));
    EXPECT_NE(first, next) << "a new window at every request";
    item->setPage(4);
    EXPECT_EQ(item->scrollPosition(), 2000);
    item->nextPage();
    EXPECT_EQ(item->scrollPosition(), (2000 + 500) % 2051) << "wraps at the end";
    item->previousPage();
    item->previousPage();
    EXPECT_EQ(item->scrollPosition(), (2000 + 2051 - 500) % 2051);
    EXPECT_EQ(item->currentPageIndex(), 1500 / 500);

    // The layout travels in the item's pack and is read back at the first load.
    ZDataPack pack;
    item->writePack(pack);
    auto restored = std::unique_ptr<ZExcelMediaItem>(dynamic_cast<ZExcelMediaItem *>(ZOfficeMedia::createFromPack(pack)));
    ASSERT_TRUE(restored);
    restored->initMedia();
    ASSERT_TRUE(waitFor([&] { return restored->initState() == 3; }, 5000));
    EXPECT_EQ(restored->pageSetting(), layout);
    EXPECT_EQ(QSize(restored->info().width, restored->info().height), QSize(161, 520));

    // A pack from elsewhere with other page settings and another name: the item takes both.
    ZDataPack changed;
    restored->writePack(changed);
    st_OfficeMediaStru named;
    named.unpack(changed);
    named.name = QStringLiteral("renamed");
    named.pack(changed);
    ExcelPageSetting pages = layout;
    pages.turnPages = true;
    pages.pageSize = QSize(161, 300);
    pages.m2 = pages.m4 = 0;
    QByteArray stream;
    {
        QDataStream out(&stream, QIODevice::WriteOnly);
        out << pages;
    }
    changed.setValue(QStringLiteral("excelStream"), QString::fromLocal8Bit(stream.toBase64()));
    restored->updateFromPack(changed);
    EXPECT_EQ(restored->pageSetting(), pages);
    EXPECT_EQ(restored->name(), QStringLiteral("renamed"));
    EXPECT_EQ(restored->pageCount(), 7) << "15 rows of 20 pixels a page, 100 rows";
    EXPECT_EQ(QSize(restored->info().width, restored->info().height), QSize(161, 300));
}

TEST_F(ExcelTest, ARecordWithoutRowEdgesIsOnePageAndOnesWithoutAPictureOrMissingAreFailures)
{
    const QString book = fakeBook();
    // The record the office suite would have written for that workbook
    const auto writeRecord = [](const QString &workbook, const ExcelPageCache &cache) {
        QFile file(ZMD5CacheManager::instance()->officeCachePath(workbook));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QDataStream stream(&file);
        stream << cache;
        return true;
    };
    // No row edge opens a page: the whole picture is the one page
    ExcelPageCache flat;
    flat.image = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
    flat.image.fill(Qt::white);
    flat.columns = {10};
    flat.rows = {0};
    ASSERT_TRUE(writeRecord(book, flat));
    auto item = documentItem<ZExcelMediaItem>(0x8000, book);
    item->initMedia();
    ASSERT_TRUE(waitFor([&] { return item->initState() != 2; }));
    EXPECT_EQ(item->initState(), 3) << qPrintable(item->info().excp);
    EXPECT_EQ(item->pageCount(), 1);
    EXPECT_FALSE(item->currentImage(nullptr).isNull());

    // A record without a picture has no page
    ExcelPageCache empty;
    empty.columns = {10};
    empty.rows = {0};
    const QString emptyBook = fakeBook();
    ASSERT_TRUE(writeRecord(emptyBook, empty));
    auto blank = documentItem<ZExcelMediaItem>(0x8000, emptyBook);
    blank->initMedia();
    ASSERT_TRUE(waitFor([&] { return blank->initState() != 2; }));
    EXPECT_EQ(blank->initState(), 4);
    EXPECT_EQ(blank->info().excp, QStringLiteral("页数为0!"));
    EXPECT_EQ(blank->pageCount(), 0);
    EXPECT_TRUE(blank->currentImage(nullptr).isNull());

    // What the office suite cannot open as a workbook.
    auto broken = documentItem<ZExcelMediaItem>(0x8000, fakeBook());
    broken->initMedia();
    ASSERT_TRUE(waitFor([&] { return broken->initState() != 2; }, 90000));
    EXPECT_EQ(broken->initState(), 4);
    EXPECT_EQ(broken->info().excp, QStringLiteral("无法打开工作薄"));
    EXPECT_FALSE(QFileInfo::exists(ZMD5CacheManager::instance()->officeCachePath(broken->info().path)));

    // A player that reports success but writes nothing.
    players->removeProgram(QStringLiteral("DocHost"));
    players->install(QStringLiteral("DocHost"), {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
                                                 QStringLiteral("send result0"), QStringLiteral("send quit"),
                                                 QStringLiteral("wait-end 8000")});
    auto lost = documentItem<ZExcelMediaItem>(0x8000, fakeBook());
    lost->initMedia();
    ASSERT_TRUE(waitFor([&] { return lost->initState() != 2; }, 30000));
    EXPECT_EQ(lost->initState(), 4);
    EXPECT_EQ(lost->info().excp, QStringLiteral("打不开缓存文件"));
}
