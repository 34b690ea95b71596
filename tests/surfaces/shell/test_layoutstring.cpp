#include "freelayoutfixture.h"

#include <QBuffer>

#include "platform/zconfig/zconfiger.h"

namespace freelayouttest {

namespace {

QByteArray streamOf(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    write(stream);
    return bytes;
}

QByteArray decoded(const QString &text)
{
    EXPECT_TRUE(text.startsWith(QStringLiteral("Lumen:1.8:"))) << text.toStdString();
    return QByteArray::fromBase64(text.mid(10).toLatin1());
}

QString encoded(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

class LayoutStringTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        makeLayout(0);
        first = addPanel(QStringLiteral("first"), QRectF(10, 20, 300, 200), QRectF(0, 0, 500, 400));
        second = addPanel(QStringLiteral("second"), QRectF(320, 20, 300, 200), QRectF(500, 0, 500, 400));
    }
    QByteArray currentRecords() const
    {
        return streamOf([this](QDataStream &s) {
            writeRecord(s, true, false, first->geometry());
            writeRecord(s, true, true, second->geometry());
        });
    }

    ZFreeLayoutItem *first = nullptr;
    ZFreeLayoutItem *second = nullptr;
};

TEST_F(LayoutStringTest, TwoPanelsAndNothingSavedGiveEightyBytes)
{
    second->setLock(true);
    const QByteArray records = currentRecords();
    ASSERT_EQ(records.size(), 68);
    EXPECT_EQ(layout->toBuffer(), records);
    const QByteArray expected = streamOf([&](QDataStream &s) { s << quint32(0) << quint32(0) << records; });
    const QByteArray written = decoded(layout->saveToString());
    EXPECT_EQ(written.size(), 80);
    EXPECT_EQ(written, expected);
}

TEST_F(LayoutStringTest, ReadingAndWritingReproduceTheStreamWithSavedLayoutsGreatestFirst)
{
    const QByteArray saved1 = streamOf([](QDataStream &s) { writeRecord(s, true, true, QRectF(0, 0, 400, 300)); });
    const QByteArray saved2 = streamOf([](QDataStream &s) {
        writeRecord(s, false, false, QRectF(5, 5, 200, 200));
        writeRecord(s, true, false, QRectF(600, 100, 300, 300));
    });
    const QByteArray current = streamOf([](QDataStream &s) {
        writeRecord(s, true, false, QRectF(0, 0, 480, 790));
        writeRecord(s, false, true, QRectF(500, 0, 400, 300));
    });
    // Names in the operator's order; the map from the greatest name down
    const QStringList names{QStringLiteral("zeta"), QStringLiteral("布局甲"), QStringLiteral("alpha")};
    const QByteArray stream = streamOf([&](QDataStream &s) {
        s << quint32(3);
        for (const QString &name : names)
            s << name;
        s << quint32(3) << QStringLiteral("布局甲") << saved2 << QStringLiteral("zeta") << saved1
          << QStringLiteral("alpha") << QByteArray();
        s << current;
    });
    layout->loadFromString(encoded(stream));
    EXPECT_EQ(layout->layoutNames(), names);
    EXPECT_EQ(layout->savedLayouts().value(QStringLiteral("zeta")), saved1);
    EXPECT_EQ(layout->savedLayouts().value(QStringLiteral("布局甲")), saved2);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->geometry(), QRect(0, 0, 480, 790));
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(second->QWidget::isVisible());
    EXPECT_TRUE(second->isLock());
    EXPECT_EQ(decoded(layout->saveToString()), stream);
    // Nothing is written back by reading
    EXPECT_EQ(ZConfiger::instance()->getConfigString(QStringLiteral("WindowLayout")), QString());
}

TEST_F(LayoutStringTest, DamagedStreamsAreReadAsFarAsTheyGoWithoutHugeAllocations)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList names;
        int saved;
        bool firstVisible;
    };
    const QByteArray oneRecord = streamOf([](QDataStream &s) { writeRecord(s, true, false, QRectF(1, 2, 300, 300)); });
    const Case cases[] = {
        {"names count beyond the bytes", streamOf([](QDataStream &s) { s << quint32(0xFFFFFFF0u) << QStringLiteral("a"); }),
         {}, 0, false},
        {"string length beyond the bytes",
         streamOf([](QDataStream &s) { s << quint32(1) << quint32(0x7FFFFFF0u) << quint32(0); }), {}, 0, false},
        {"map count beyond the bytes",
         streamOf([](QDataStream &s) { s << quint32(1) << QStringLiteral("a") << quint32(0x10000000u) << quint16(1); }),
         {QStringLiteral("a")}, 0, false},
        {"buffer length beyond the bytes",
         streamOf([](QDataStream &s) { s << quint32(0) << quint32(0) << quint32(0x7FFFFFF0u) << quint32(1); }), {}, 0,
         false},
        {"short current buffer: the first panel only",
         streamOf([&](QDataStream &s) { s << quint32(0) << quint32(1) << QStringLiteral("x") << oneRecord << oneRecord; }),
         {}, 1, true},
        {"not Base64 at all", QByteArray(), {}, 0, false},
    };
    for (const Case &c : cases) {
        first->setVisible1(true);
        second->setVisible1(true);
        layout->loadFromString(c.bytes.isEmpty() ? QStringLiteral("!!!*") : encoded(c.bytes));
        EXPECT_EQ(layout->layoutNames(), c.names) << c.name;
        EXPECT_EQ(layout->savedLayouts().size(), c.saved) << c.name;
        EXPECT_EQ(first->isVisible(), c.firstVisible) << c.name;
        EXPECT_FALSE(second->isVisible()) << c.name;
        EXPECT_FALSE(second->isLock()) << c.name;
    }
}

TEST_F(LayoutStringTest, OnlyTheWordVersionAndThreeFieldsAreRead)
{
    const QByteArray current = streamOf([](QDataStream &s) {
        writeRecord(s, true, true, QRectF(100, 100, 200, 200));
        writeRecord(s, true, true, QRectF(400, 100, 200, 200));
    });
    const QString body = encoded(streamOf([&](QDataStream &s) { s << quint32(0) << quint32(0) << current; }));
    struct Case
    {
        QString stored;
        bool read;
    };
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("Other:1.8:") + body, false},
        {QStringLiteral("Lumen:1.9:") + body, false},
        {QStringLiteral("Lumen:1.8"), false},
        {QStringLiteral("Lumen:1.8:") + body + QStringLiteral(":x"), false},
        {QStringLiteral("Lumen:1.8:") + body, true},
    };
    ZConfiger *config = ZConfiger::instance();
    for (const Case &c : cases) {
        first->setRelativeGeomerty(QRectF(1, 1, 150, 150));
        config->setConfigValue(QStringLiteral("WindowLayout"), c.stored);
        layout->initialize();
        // Real-time defaults, or the stored placement
        EXPECT_EQ(first->geometry(), c.read ? QRect(100, 100, 200, 200) : QRect(10, 20, 300, 200)) << c.stored.toStdString();
        EXPECT_EQ(first->isLock(), c.read) << c.stored.toStdString();
        EXPECT_EQ(config->getConfigString(QStringLiteral("WindowLayout")), c.stored) << "nothing is written back";
    }
    // An empty third field passes and hides every panel
    config->setConfigValue(QStringLiteral("WindowLayout"), QStringLiteral("Lumen:1.8:"));
    layout->initialize();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

TEST_F(LayoutStringTest, APanelClosedByItsButtonIsWrittenHidden)
{
    onModal([](ZFrameDialog *dialog) { dialog->button(ZFrameDialog::Ok)->click(); });
    first->ui().close->click();
    EXPECT_FALSE(first->isVisible());
    const QByteArray buffer = layout->toBuffer();
    ASSERT_EQ(buffer.size(), 68);
    EXPECT_EQ(buffer.at(0), 0);
    EXPECT_EQ(buffer.at(34), 1);
    first->setVisible1(true);
    layout->fromBuffer(buffer);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->QWidget::isVisible());
}

TEST_F(LayoutTest, RelativeRectanglesFollowTheLayoutsSize)
{
    makeLayout(ZFreeLayoutWidget::RelativeRelayout, QSize(800, 600));
    ZFreeLayoutItem *right = addPanel(QStringLiteral("right"), QRectF(0, 0, 0.2, 0.2));
    const QByteArray buffer = streamOf([](QDataStream &s) { writeRecord(s, true, false, QRectF(0.5, 0, 0.5, 1)); });
    layout->fromBuffer(buffer);
    for (const QSize &size : {QSize(800, 600), QSize(1201, 701), QSize(640, 900)}) {
        layout->resize(size);
        const int half = int(size.width() * 0.5 + 0.5);
        EXPECT_EQ(right->geometry(), QRect(half, 0, int(size.width() * 0.5 + 0.5), size.height())) << size.width();
        EXPECT_EQ(right->relativeGeomerty(), QRectF(0.5, 0, 0.5, 1));
    }
    EXPECT_EQ(layout->toBuffer(), buffer);
}

TEST_F(LayoutStringTest, WithoutRelativeRelayoutAResizeLeavesEveryPanel)
{
    const QRect before = second->geometry();
    layout->resize(700, 650);
    EXPECT_EQ(second->geometry(), before);
    EXPECT_EQ(second->relativeGeomerty(), QRectF(before));
}

} // namespace freelayouttest
