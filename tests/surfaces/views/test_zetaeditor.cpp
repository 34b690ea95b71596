// The Zeta port editor on the engine, the cards manager and the Zeta monitor manager: port
// copies, frames of the Zeta screens and the commit.

#include <QLineEdit>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QStackedWidget>

#include "screeneditfixture.h"
#include "model/stage/st_zetamonitorinfostru.h"
#include "model/stage/zcanvasitem.h"
#include "drivers/devices/zetacardsmanager.h"
#include "model/stage/zetamonitoritem.h"
#include "model/stage/zetamonitormanager.h"
#include "actions/commands/cmdmonitormodify.h"
#include "model/stage/zmonitorcommands.h"
#include "surfaces/views/zmonitoreditwidgetzeta.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"

using namespace screenedittest;

namespace {

// Counts message 1208.
class PortsCommitted : public QObject
{
public:
    PortsCommitted() { ZMsgEngine::instance()->subscribe(this, 1208); }
    int count = 0;

protected:
    void customEvent(QEvent *event) override { count += int(event->type()) == 1208 ? 1 : 0; }
};

ZDataPack card(int type, int id, const QStringList &names)
{
    st_ZetaCardInfoStru record;
    record.iCardType = type;
    record.iCardID = id;
    for (int p = 0; p < names.size(); ++p) {
        QSharedPointer<st_ZetaPort> port;
        if (type == 0)
            port = QSharedPointer<st_ZetaInputPortInfo>::create();
        else
            port = QSharedPointer<st_ZetaOutputPortInfo>::create();
        port->iCard = id;
        port->iPort = p;
        port->iActive = 1;
        port->sName = names.at(p);
        port->sDisplayName = names.at(p) + QStringLiteral("-screen");
        record.ports << port;
    }
    ZDataPack child;
    child.setName(QStringLiteral("card"));
    record.pack(child);
    return child;
}

class ZetaEdit : public ScreenEdit
{
protected:
    void SetUp() override
    {
        ScreenEdit::SetUp();
        zeta->setMonitorSet(&zetaContainer);
        ZDataPack cards;
        cards.setName(QStringLiteral("Cards"));
        cards.appendChild(card(0, 0, {"IN1", "IN2", "IN3"}));
        cards.appendChild(card(1, 0, {"OUT1", "OUT2"}));
        ZetaCardsManager::instance()->loadCards(cards);
        st_ZetaMonitorInfoStru record;
        record.guid = ZSafeObjectRegistry::createGuid();
        record.name = QStringLiteral("LED");
        record.cardType = 1;
        record.cardID = 0;
        record.portID = 1;
        record.position = box(100, 50, 800, 400);
        ZDataPack child;
        child.setName(QStringLiteral("screen"));
        record.pack(child);
        ZDataPack screens;
        screens.setName(QStringLiteral("Screens"));
        screens.appendChild(child);
        zeta->loadScreens(screens);
        ASSERT_EQ(zeta->screenCount(), 1);
        screen = dynamic_cast<ZetaMonitorItem *>(zeta->screenList().first());
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override
    {
        zetaEditor.reset();
        zeta->clearAll();
        zeta->setMonitorSet(nullptr);
        ZetaCardsManager::instance()->loadCards(ZDataPack());
        ScreenEdit::TearDown();
    }
    ZMonitorEditWidgetZeta *openZeta()
    {
        zetaEditor = std::make_unique<ZMonitorEditWidgetZeta>();
        zetaEditor->show();
        QCoreApplication::processEvents();
        return zetaEditor.get();
    }
    QSharedPointer<st_ZetaPort> inputRecord(int port) const
    {
        return ZetaCardsManager::instance()->inputCards().first()->ports.at(port);
    }
    QSharedPointer<st_ZetaOutputPortInfo> outputRecord(int port) const
    {
        return ZetaCardsManager::instance()->outputCards().first()->ports.at(port).dynamicCast<st_ZetaOutputPortInfo>();
    }

    ZetaMonitorManager *zeta = ZetaMonitorManager::instance();
    stagetest::TestContainer zetaContainer;
    ZetaMonitorItem *screen = nullptr;
    std::unique_ptr<ZMonitorEditWidgetZeta> zetaEditor;
};

} // namespace

TEST_F(ZetaEdit, StageAndFramesLiveWithTheEditorAndTheFirstInputPortIsShown)
{
    const QString id = QStringLiteral("{306A73D0-3535-4630-9158-30658EBAA459}");
    openZeta();
    ZStageItem *stage = StageManagerGetter()->findStage(id);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->name(), QStringLiteral("Monitor_Left_Zeta"));
    EXPECT_EQ(zetaEditor->form().stackedWidget->currentIndex(), 1);
    EXPECT_EQ(zetaEditor->currentPort(), inputRecord(0));
    ZRenderRectBase *frame = zetaEditor->frameOfPort(0, 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->name().startsWith(QStringLiteral("Frame[OUT2-screen]"))) << "labelled by the port's screen name";
    EXPECT_TRUE(pointRectEquals(frame->dstRect(), box(100, 50, 800, 400)));
    zetaEditor.reset();
    EXPECT_EQ(StageManagerGetter()->findStage(id), nullptr);
    EXPECT_EQ(zeta->screenCount(), 1) << "the Zeta screens stay";
}

TEST_F(ZetaEdit, EditsGoToCopiesUntilTheCommitSendsThemInputsFirst)
{
    openZeta();
    PortsCommitted committed;
    zetaEditor->form().slider_brightness->setValue(77);
    ASSERT_EQ(zetaEditor->editedInputPorts().size(), 1);
    auto input = inputRecord(0).dynamicCast<st_ZetaInputPortInfo>();
    EXPECT_EQ(input->m_nRBrightness, 0) << "the cards manager's record is untouched";

    // Another port and back: the page shows the copy.
    zetaEditor->onInputClicked(0, 2);
    EXPECT_EQ(zetaEditor->currentPort(), inputRecord(2));
    zetaEditor->onInputClicked(0, 0);
    EXPECT_EQ(zetaEditor->currentPort(), zetaEditor->editedInputPorts().first());

    zetaEditor->onOutputClicked(0, 0);
    EXPECT_EQ(zetaEditor->form().stackedWidget->currentIndex(), 0);
    zetaEditor->form().slider_contrast_2->setValue(40);
    ASSERT_EQ(zetaEditor->editedOutputPorts().size(), 1);

    // 706 for each copy: the cards manager takes the sent records.
    zetaEditor->onApply();
    EXPECT_EQ(committed.count, 1);
    EXPECT_EQ(inputRecord(0).dynamicCast<st_ZetaInputPortInfo>()->m_nGBrightness, 77);
    EXPECT_EQ(outputRecord(0)->m_nBContrast, 40);
    outputRecord(0)->m_nBContrast = 1;
    zetaEditor->getParam(nullptr);
    EXPECT_EQ(committed.count, 2) << "the copies are sent again";
    EXPECT_EQ(outputRecord(0)->m_nBContrast, 40);
}

TEST_F(ZetaEdit, AMovedFrameWritesTheTruncatedCornersIntoTheCopyAndMovesTheScreen)
{
    openZeta();
    ZRenderRectBase *frame = zetaEditor->frameOfPort(0, 1);
    ASSERT_NE(frame, nullptr);
    frame->setDstRect(box(10.7, 20.2, 300.6, 200.9));
    zetaEditor->onRenderRectGeometryChanged(frame);
    ASSERT_EQ(zetaEditor->editedOutputPorts().size(), 1);
    const auto copy = zetaEditor->editedOutputPorts().first();
    EXPECT_EQ(copy->m_iDisplayLeft, 10);
    EXPECT_EQ(copy->m_iDisplayTop, 20);
    EXPECT_EQ(copy->m_iDisplayRight, 311);
    EXPECT_EQ(copy->m_iDisplayBottom, 221);
    EXPECT_EQ(outputRecord(1)->m_iDisplayRight, 0) << "never the cards manager's record";

    CommandTrace trace{int(CmdImpl::Monitor::Modify::TypeId)};
    zetaEditor->getParam(nullptr);
    EXPECT_EQ(outputRecord(1)->m_iDisplayRight, 311) << "the copy was sent to the device";
    ASSERT_EQ(trace.types(), (QList<int>{int(CmdImpl::Monitor::Modify::TypeId)}));
    EXPECT_EQ(trace.commands.last().guid, screen->guid());
    // The stored record keeps whole pixels.
    EXPECT_EQ(boxOf(screen->getInfo().position), QRectF(11, 20, 300, 201));
}

TEST_F(ZetaEdit, UncheckingOutputHidesTheFrameAndClosesTheScreenAtCommit)
{
    openZeta();
    zetaEditor->onOutputClicked(0, 1);
    ZRenderRectBase *frame = zetaEditor->frameOfPort(0, 1);
    ASSERT_TRUE(zetaEditor->form().checkBox_enableOutput->isChecked());
    zetaEditor->form().checkBox_enableOutput->setChecked(false);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(screen->getInfo().bClosed) << "nothing before the commit";
    zetaEditor->getParam(nullptr);
    EXPECT_TRUE(screen->getInfo().bClosed);
}

TEST_F(ZetaEdit, HotBackupListLeavesOutTheEditedPortAndKeepsTheSavedOne)
{
    auto input = inputRecord(1).dynamicCast<st_ZetaInputPortInfo>();
    input->m_nHotBackupCardID = 0;
    input->m_nHotBackupPortID = 2;
    openZeta();
    zetaEditor->onInputClicked(0, 1);
    zetaEditor->form().checkBox_hotBackup->setChecked(true);
    QComboBox *list = zetaEditor->form().comboBox_hotInPut;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("IN1"));
    EXPECT_EQ(list->currentText(), QStringLiteral("IN3"));
    zetaEditor->form().checkBox_hotBackup->setChecked(false);
    EXPECT_EQ(list->count(), 1);
    const auto copy = zetaEditor->editedInputPorts().first();
    EXPECT_EQ(copy->m_nHotBackupEn, 0);
    EXPECT_EQ(copy->m_nHotBackupPortID, 2) << "the backup port is kept";
}

TEST_F(ZetaEdit, TheOutputSizeComesFromTheListOrFromTypedDigitsWithinItsRange)
{
    openZeta();
    zetaEditor->onOutputClicked(0, 0);
    QComboBox *sizes = zetaEditor->form().comboBox_Resolution;
    ASSERT_EQ(sizes->count(), 18);
    EXPECT_EQ(sizes->itemText(17), QStringLiteral("2048x2000"));
    QLineEdit *width = zetaEditor->form().lineEdit_Width;
    QLineEdit *height = zetaEditor->form().lineEdit_Height;
    const int listed = sizes->findText(QStringLiteral("1366x768"));
    ASSERT_GT(listed, 0);
    sizes->setCurrentIndex(listed);
    emit sizes->activated(listed);
    EXPECT_EQ(width->text(), QStringLiteral("1366"));
    EXPECT_EQ(height->text(), QStringLiteral("768"));
    EXPECT_FALSE(width->isEnabled()) << "a listed size is not typed";

    sizes->setCurrentIndex(0);
    emit sizes->activated(0);
    ASSERT_TRUE(width->isEnabled());
    EXPECT_EQ(width->text(), QStringLiteral("1920"));
    // Typed by the operator: a width past the range puts the last accepted one back
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("1600"));
    EXPECT_EQ(width->text(), QStringLiteral("1600"));
    QTest::keyClicks(width, QStringLiteral("0"));
    EXPECT_EQ(width->text(), QStringLiteral("1600")) << "16000 is past 8000";
}
