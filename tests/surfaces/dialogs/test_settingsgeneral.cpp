// The general settings page: what it shows and reports, the pre-plan tips flag, and the clearing
// of the file cache on this host and on chosen related hosts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QSocketNotifier>
#include <QTcpServer>

#include <cstdio>
#include <functional>
#include <unistd.h>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "surfaces/dialogs/settings/zglobalselectrole.h"
#include "surfaces/dialogs/settings/zglobalsetgeneralsetpage.h"
#include "apps/launcher/zlauncherclient.h"
#include "base/common/zmd5cachemanager.h"
#include "zvgroupmaster.h"
#include "zvscriptedclient.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvfreeport.h"

namespace settingsgeneraltest {

const char *const BoolKeys[] = {"BlackNoAudio",
                                "BlackForbidEdit",
                                "ReplaceCopyPlayModeEndMode",
                                "NoSavePrePlanConfirmationTip",
                                "NoUpdatePrePlanConfirmationTip",
                                "neverNotifyBatchMakePreplan",
                                "AutoCachePreplan"};

// A network client that reports connections for some relationship bits and records the
// requests it is asked to send to related hosts.
class RelatedHostsClient : public ZvScriptedClient
{
public:
    void relatedNames(QStringList *names, int bits) const override
    {
        if (bits & reportedBits)
            names->append(QStringLiteral("peer:%1").arg(bits));
    }
    int relatedRoles() const override { return reportedBits; }
    void sendToRoles(QSharedPointer<ZNetFuture> future, int bits, int id, const ZDataPack &) override
    {
        requests.append({bits, id, future->waitTime()});
        future->setResult(true);
    }
    int reportedBits = 0;
    QList<QList<int>> requests;
};

// A slave of this host run as a second process on 127.0.0.1: it keeps its cache in the folder the
// test names and clears it when this host asks (the product's own request handler).
int clearingSlaveHost()
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("CachePath"), qEnvironmentVariable("ZV_SLAVE_CACHE"));
    ZLauncherClient::Options options = zvGroupOptions("zv-group-master-key", QStringLiteral("GroupSlave"),
                                                      {quint16(qEnvironmentVariableIntValue("ZV_GROUP_LOCAL_PORT"))});
    options.port = quint16(qEnvironmentVariableIntValue("ZV_SLAVE_PORT"));
    ZLauncherClient slave(QStringLiteral("slave"), 8, {}, options);
    slave.start();
    if (!zvtest::waitUntil([&] { return !slave.upstreamName(0xFFFF).isEmpty(); }, 30000))
        return 1;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // Until the test closes the line
    bool open = true;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        if (::read(STDIN_FILENO, chunk, sizeof chunk) <= 0) {
            open = false;
            input.setEnabled(false);
        }
    });
    while (open)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return 0;
}
const zvtest::ChildRole clearingSlaveRole("clearing-slave", &clearingSlaveHost);

quint16 freeTcpPort()
{
    return quint16(zvtest::freeLoopbackPort(SOCK_STREAM));
}

// This host as the master of the clearing slave, connected over the real channels.
class ClearingSlave : public ZvGroupPeer
{
public:
    ClearingSlave(const QString &cache, quint16 port)
        : ZvGroupPeer(QStringLiteral("clearing-slave"), 2,
                      {{QStringLiteral("ZV_SLAVE_CACHE"), cache}, {QStringLiteral("ZV_SLAVE_PORT"), QString::number(port)}},
                      {port})
    {
        m_local->connectTo(QStringLiteral("127.0.0.1:GroupSlave"), 8);
        waitReady([this] { return (m_local->relatedRoles() & 8) != 0; });
    }

protected:
    void onLine(const QList<QByteArray> &) override {}
};

class GeneralPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("OutputSlogan"), QString());
        config->setConfigValue(QStringLiteral("CachePath"), QString());
        config->setConfigValue(QStringLiteral("SwitchEffLen"), 0);
        for (const char *key : BoolKeys)
            config->setConfigValue(QLatin1String(key), false);
    }
    void TearDown() override { ZSDNetwork::instance()->setClient(nullptr); }

    static QVariantMap collect(ZGlobalSetGeneralSetPage &page)
    {
        QVariantMap settings;
        page.getChangedSettings(settings);
        return settings;
    }
    // A cache folder with received copies (cache-key names), one of them a folder with contents.
    QString cacheFolder(QTemporaryDir &dir)
    {
        const QString root = dir.path();
        for (const QString &name : {QStringLiteral("AbCdEfGhIjKlMnOpQrStUv$$.mp4"), QStringLiteral("0123456789abcdefghij+_$$")}) {
            QFile file(root + QLatin1Char('/') + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("copy");
        }
        EXPECT_TRUE(QDir(root).mkpath(QStringLiteral("ZyXwVuTsRqPoNmLkJiHgFe$$.pptx/slides")));
        return root;
    }
    static int entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size();
    }
    // Acts on the host chooser of the next frame dialog, then presses the button.
    static void answerChooser(const std::function<void(ZGlobalSelectRole *)> &act, ZFrameDialog::StandardButton button,
                              QStringList *titles)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [=] {
            ZFrameDialog *frame = zvtest::activeFrameDialog();
            ZGlobalSelectRole *chooser = frame ? frame->findChild<ZGlobalSelectRole *>() : nullptr;
            if (!chooser)
                return;
            timer->stop();
            timer->deleteLater();
            titles->append(frame->windowTitle());
            act(chooser);
            frame->button(button)->click();
        });
        timer->start(10);
    }

    ZConfiger *config = nullptr;
};

TEST_F(GeneralPageTest, ShowsTheStoredValuesAndReportsWhatDiffersFromTheStoreNow)
{
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 1240);
    config->setConfigValue(QStringLiteral("OutputSlogan"), QString(60, QLatin1Char('x')));
    config->setConfigValue(QStringLiteral("CachePath"), QStringLiteral("D:\\cache\\files"));
    config->setConfigValue(QStringLiteral("BlackForbidEdit"), true);
    ZGlobalSetGeneralSetPage page;
    EXPECT_DOUBLE_EQ(page.effectTimeBox()->value(), 1.2);
    EXPECT_EQ(page.sloganEdit()->text(), QString(50, QLatin1Char('x'))) << "cut to its first 50";
    EXPECT_TRUE(page.pathEdit()->isReadOnly());
    EXPECT_TRUE(page.checkBoxOf(QStringLiteral("BlackForbidEdit"))->isChecked());
    EXPECT_FALSE(page.checkBoxOf(QStringLiteral("BlackNoAudio"))->isChecked());
    EXPECT_TRUE(page.hiddenFrame()->isHidden());
    EXPECT_TRUE(page.checkBoxOf(QStringLiteral("AutoCachePreplan"))->isHidden());
    // Untouched: the rounded length, the cut slogan and the path with "/" are reported
    EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("SwitchEffLen"), 1200},
                                          {QStringLiteral("OutputSlogan"), QString(50, QLatin1Char('x'))},
                                          {QStringLiteral("CachePath"), QStringLiteral("D:/cache/files")}}));

    page.sloganEdit()->setText(QStringLiteral("  Welcome  "));
    page.checkBoxOf(QStringLiteral("BlackNoAudio"))->click();
    page.checkBoxOf(QStringLiteral("BlackForbidEdit"))->click();
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 1200);
    config->setConfigValue(QStringLiteral("CachePath"), QStringLiteral("D:/cache/files"));
    // Another host changed the hidden key meanwhile: the loaded value goes back
    config->setConfigValue(QStringLiteral("AutoCachePreplan"), true);
    EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("OutputSlogan"), QStringLiteral("Welcome")},
                                          {QStringLiteral("BlackNoAudio"), true},
                                          {QStringLiteral("BlackForbidEdit"), false},
                                          {QStringLiteral("AutoCachePreplan"), false}}));
    config->setConfigValue(QStringLiteral("OutputSlogan"), QStringLiteral("Welcome"));
    page.sloganEdit()->setText(QStringLiteral("   "));
    EXPECT_EQ(collect(page).value(QStringLiteral("OutputSlogan")), QVariant(QString())) << "blanks alone are empty";
}

TEST_F(GeneralPageTest, EveryBoxAndTheTransitionLengthReportTheirOwnKey)
{
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 25000);
    ZGlobalSetGeneralSetPage page;
    EXPECT_DOUBLE_EQ(page.effectTimeBox()->value(), 10.0);
    EXPECT_EQ(collect(page), (QVariantMap{{QStringLiteral("SwitchEffLen"), 10000}}));
    config->setConfigValue(QStringLiteral("SwitchEffLen"), -1);
    // Each tenth of a second is exactly a hundred milliseconds
    for (int tenths = 0; tenths <= 100; ++tenths) {
        page.effectTimeBox()->setValue(tenths / 10.0);
        EXPECT_EQ(collect(page).value(QStringLiteral("SwitchEffLen")), QVariant(tenths * 100)) << tenths;
    }
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 10000);
    for (const char *key : BoolKeys) {
        ZUILIB::ZToolButton *box = page.checkBoxOf(QLatin1String(key));
        ASSERT_NE(box, nullptr) << key;
        box->setChecked(true);
        EXPECT_EQ(collect(page), (QVariantMap{{QLatin1String(key), true}})) << key;
        box->setChecked(false);
    }
}

TEST_F(GeneralPageTest, TheTipsModeBoxSetsTheProcessFlagAndStoresNothing)
{
    ZGlobalSetGeneralSetPage page;
    EXPECT_FALSE(ZGlobalSetGeneralSetPage::prePlanTipsMode());
    page.tipsModeBox()->setChecked(true);
    EXPECT_TRUE(ZGlobalSetGeneralSetPage::prePlanTipsMode());
    EXPECT_TRUE(collect(page).isEmpty());
    page.tipsModeBox()->setChecked(false);
    EXPECT_FALSE(ZGlobalSetGeneralSetPage::prePlanTipsMode());
}

TEST_F(GeneralPageTest, WithoutRelatedHostsTheShownFolderIsClearedAtOnce)
{
    QTemporaryDir stored;
    QTemporaryDir shown;
    ASSERT_TRUE(stored.isValid() && shown.isValid());
    config->setConfigValue(QStringLiteral("CachePath"), cacheFolder(stored));
    ZGlobalSetGeneralSetPage page;
    // A folder chosen and not yet accepted is the one cleared
    page.pathEdit()->setText(cacheFolder(shown));
    page.clearButton()->click();
    EXPECT_EQ(entries(shown.path()), 0);
    EXPECT_TRUE(QDir(shown.path()).exists());
    EXPECT_EQ(entries(stored.path()), 3);
}

TEST_F(GeneralPageTest, RelatedHostsAreChosenInADialogAndAskedToClearTheirs)
{
    RelatedHostsClient client;
    client.reportedBits = 2 | 8;
    ZSDNetwork::instance()->setClient(&client);
    EXPECT_EQ(ZSDNetwork::instance()->relatedRoles(), 2 | 8);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    config->setConfigValue(QStringLiteral("CachePath"), cacheFolder(dir));
    ZGlobalSetGeneralSetPage page;
    QStringList titles;
    QStringList shown;

    answerChooser([](ZGlobalSelectRole *chooser) { chooser->button(8)->click(); }, ZFrameDialog::Cancel, &titles);
    page.clearButton()->click();
    EXPECT_EQ(entries(dir.path()), 3) << "Cancel clears nothing";
    EXPECT_TRUE(client.requests.isEmpty());

    answerChooser(
        [&shown](ZGlobalSelectRole *chooser) {
            for (int bit : {0, 2, 4, 8, 16}) {
                if (!chooser->button(bit)->isHidden())
                    shown << chooser->button(bit)->text();
            }
            chooser->button(0)->click();
            chooser->button(8)->click();
        },
        ZFrameDialog::Ok, &titles);
    page.clearButton()->click();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("清空缓存"), QStringLiteral("清空缓存")}));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("本机"), QStringLiteral("主端"), QStringLiteral("从端")}));
    EXPECT_EQ(entries(dir.path()), 3) << "this host unticked";
    EXPECT_EQ(client.requests, (QList<QList<int>>{{8, 11007, 10000}}));

    answerChooser([](ZGlobalSelectRole *) {}, ZFrameDialog::Ok, &titles);
    page.clearButton()->click();
    EXPECT_EQ(entries(dir.path()), 0) << "this host ticked as offered";
    EXPECT_EQ(client.requests.size(), 1) << "no related host chosen, none asked";
}

TEST_F(GeneralPageTest, AChosenSlaveOnTheNetworkClearsItsOwnCache)
{
    QTemporaryDir own;
    QTemporaryDir slaves;
    ASSERT_TRUE(own.isValid() && slaves.isValid());
    cacheFolder(slaves);
    config->setConfigValue(QStringLiteral("CachePath"), cacheFolder(own));
    ClearingSlave slave(slaves.path(), freeTcpPort());
    ASSERT_TRUE(slave.ready()) << "the second host did not connect as this host's slave";
    EXPECT_EQ(ZSDNetwork::instance()->relatedRoles() & 8, 8);

    ZGlobalSetGeneralSetPage page;
    QStringList titles;
    answerChooser(
        [](ZGlobalSelectRole *chooser) {
            chooser->button(0)->click(); // this host unticked
            chooser->button(8)->click();
        },
        ZFrameDialog::Ok, &titles);
    page.clearButton()->click();
    EXPECT_EQ(titles, QStringList{QStringLiteral("清空缓存")});
    EXPECT_TRUE(zvtest::waitUntil([&] { return entries(slaves.path()) == 0; }, 15000)) << "the slave cleared its folder";
    EXPECT_TRUE(QDir(slaves.path()).exists());
    EXPECT_EQ(entries(own.path()), 3) << "this host's cache is untouched";
}

TEST(GlobalSelectRole, OffersOneBoxPerRelationAndReturnsTheTickedBits)
{
    struct Case
    {
        int bits;
        int width;
        QList<int> shown;
    };
    const Case cases[] = {{0, 100, {0}}, {2 | 8, 300, {0, 2, 8}}, {2 | 4 | 8 | 16 | 64 | 1, 500, {0, 2, 4, 8, 16}}};
    for (const Case &c : cases) {
        ZGlobalSelectRole chooser(c.bits);
        EXPECT_EQ(chooser.width(), c.width) << c.bits;
        QList<int> shown;
        for (int bit : {0, 2, 4, 8, 16}) {
            if (!chooser.button(bit)->isHidden())
                shown << bit;
        }
        EXPECT_EQ(shown, c.shown) << c.bits;
        EXPECT_TRUE(chooser.isOwnHostChecked());
        EXPECT_EQ(chooser.selectedRelations(), 0);
        int ticked = 0;
        for (int bit : c.shown) {
            if (bit)
                chooser.button(bit)->click();
            ticked |= bit;
        }
        EXPECT_EQ(chooser.selectedRelations(), ticked) << c.bits;
        chooser.button(0)->click();
        EXPECT_FALSE(chooser.isOwnHostChecked());
    }
}

} // namespace settingsgeneraltest
