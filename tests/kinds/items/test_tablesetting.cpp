#include <gtest/gtest.h>

#include <QBrush>
#include <QDataStream>

#include "engine/core/memoryimageinfo.h"
#include "kinds/items/table/cmdaddtable.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/table/cmdtablesetting.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/dialogs/editors/table/ztableform.h"
#include "kinds/items/table/ztablemediaitem.h"

namespace mediacmdtest {
namespace {

// Two rows (40, 50) and three columns (100, 120, 80); cell (0, 1) red with a text, cells (1, 0)
// and (1, 1) merged; a green grid.
QByteArray tableBytes()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << qint32(2);
    out << qint32(0) << qint32(1) << quint32(2) << qint32(8) << QVariant(QBrush(Qt::red)) << qint32(0)
        << QVariant(QStringLiteral("A1"));
    out << qint32(1) << qint32(2) << quint32(0);
    out << qint32(2) << qint32(3) << qint32(30) << qint32(80);
    out << qint32(40) << qint32(50) << qint32(100) << qint32(120) << qint32(80);
    out << QColor(Qt::green) << QColor(Qt::black) << QColor(Qt::white);
    out << quint32(1) << qint32(0) << qint32(1) << qint32(1) << qint32(1);
    return bytes;
}

TEST(TableBytes, DrawTheGridCellsAndSpansAtTheirSizes)
{
    const QImage empty = ZTableForm::renderTable(QByteArray());
    EXPECT_EQ(empty.size(), QSize(8 * 80 + 1, 10 * 30 + 1)) << "the default table";
    EXPECT_EQ(QColor(empty.pixel(0, 0)), QColor(Qt::white)) << "white grid";
    EXPECT_EQ(QColor(empty.pixel(40, 15)), QColor(Qt::black)) << "black background";

    const QImage table = ZTableForm::renderTable(tableBytes());
    EXPECT_EQ(table.size(), QSize(301, 91));
    EXPECT_EQ(QColor(table.pixel(0, 0)), QColor(Qt::green));
    EXPECT_EQ(QColor(table.pixel(100, 20)), QColor(Qt::green)) << "the line after the first column";
    EXPECT_EQ(QColor(table.pixel(105, 5)), QColor(Qt::red)) << "the cell's own background";
    EXPECT_EQ(QColor(table.pixel(50, 20)), QColor(Qt::black));
    EXPECT_EQ(QColor(table.pixel(100, 65)), QColor(Qt::black)) << "no grid line inside the merged cells";
    EXPECT_EQ(QColor(table.pixel(250, 65)), QColor(Qt::black));

    QByteArray cut = tableBytes();
    cut.truncate(10);
    EXPECT_EQ(ZTableForm::renderTable(cut).size(), empty.size()) << "damaged bytes keep the default table";
}

class TableCommands : public MediaCommandTest
{
protected:
    template <class Item, class Add>
    Item *add()
    {
        return dynamic_cast<Item *>(ZCMD::executeCommand(ZCMD::ZCommandPtr(new Add(ZSafeObjectRegistry::createGuid(), media)))
                                        .template value<QObject *>());
    }
};

TEST_F(TableCommands, TheBytesTravelWholeAndTheItemTakesThePicturesSize)
{
    auto *table = add<ZTableMediaItem, CmdImpl::Media::AddTable>();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->info().width, 641) << "a new table shows the empty table";
    EXPECT_EQ(table->info().height, 301);
    EXPECT_TRUE(table->tableData().isEmpty());

    ZCMD::ZCommandPtr typed(new CmdImpl::Media::TableSetting(table, tableBytes()));
    ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(237, typed->pack().clone());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->type(), 237);
    EXPECT_TRUE(rebuilt->pack() == typed->pack());
    EXPECT_EQ(rebuilt->pack().value("_key1").toByteArray(), tableBytes()) << "the bytes, direct";
    EXPECT_EQ(rebuilt->commandAttributes(), 5);
    EXPECT_FALSE(typed->merge(rebuilt));
    ZCMD::executeCommand(rebuilt);

    EXPECT_EQ(table->tableData(), tableBytes());
    EXPECT_EQ(table->info().width, 301);
    EXPECT_EQ(table->info().height, 91);
    EXPECT_EQ(table->picture(), ZTableForm::renderTable(tableBytes()));

    auto *weather = add<ZMediaItemBase, CmdImpl::Media::AddWeather>();
    ASSERT_TRUE(weather);
    EXPECT_FALSE(ZCMD::createCommand(237, CmdImpl::Media::TableSetting(weather, tableBytes()).pack().clone())->canExecute())
        << "a weather item is no table";
}

TEST_F(TableCommands, TheBytesComeBackWithTheProjectAndTheEngineIsServedTheTable)
{
    auto *table = add<ZTableMediaItem, CmdImpl::Media::AddTable>();
    ASSERT_TRUE(table);
    const QString guid = table->guid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::TableSetting(table, tableBytes())));
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));

    reopenLibrary();
    auto *back = dynamic_cast<ZTableMediaItem *>(manager->findItem(guid));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tableData(), tableBytes()) << "the bytes travel in the state map";
    EXPECT_EQ(back->info().width, 301);
    EXPECT_EQ(back->info().height, 91);
    ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));

    MEMORY_IMAGE_INFO request{};
    back->produce(nullptr, &request, nullptr);
    ASSERT_TRUE(request.pixels);
    const QImage served(static_cast<const uchar *>(request.pixels), request.width, request.height, request.rowSize,
                        QImage::Format_ARGB32);
    EXPECT_EQ(served.size(), QSize(301, 91));
    EXPECT_EQ(QColor(served.pixel(0, 0)), QColor(Qt::green));
    EXPECT_EQ(QColor(served.pixel(105, 5)), QColor(Qt::red)) << "the engine gets the drawn table";
}

} // namespace
} // namespace mediacmdtest
