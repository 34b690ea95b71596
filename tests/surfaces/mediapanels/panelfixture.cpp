#include "panelfixture.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/core/zdatapack.h"
#include "base/core/zmsgengine.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/zofficemedia.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/bridge/st_officemediastru.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zcommandaction.h"

namespace paneltest {

void answerNextBox(QStringList *seen, int button)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, button]() {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        auto *box = qobject_cast<ZTipDlg *>(dialog);
        if (!box)
            box = dialog->findChild<ZTipDlg *>();
        if (seen) {
            seen->append(dialog->windowTitle());
            if (box)
                seen->append(box->windowTitle());
            for (QLabel *label : dialog->findChildren<QLabel *>())
                seen->append(label->text());
        }
        if (box && box->button(ZFrameDialog::StandardButton(button)))
            box->button(ZFrameDialog::StandardButton(button))->click();
        else
            dialog->reject();
    });
    timer->start();
}

void ListViewTest::SetUp()
{
    LibraryTest::SetUp();
    view = std::make_unique<ZMediaListContainer>();
    view->resize(800, 600);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void ListViewTest::TearDown()
{
    // The rows go once no probe can still signal them from the pool (a connection to a row that
    // went during such a signal was once reported as a leak)
    EXPECT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
    view.reset();
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), false);
    LibraryTest::TearDown();
}

ZMediaListItemWidget *ListViewTest::rowOf(ZMediaItemBase *item)
{
    view->setGroup(item->parentGroup(), {});
    if (!view->rowOf(item))
        view->addMediaItem(item);
    ZMediaListItemWidget *row = view->rowOf(item);
    view->getMediaTreeWidget()->clearSelection();
    static_cast<QTreeWidgetItem *>(row)->setSelected(true);
    return row;
}

ZOfficeMedia *ListViewTest::addPdf(const QString &name)
{
    st_OfficeMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = name;
    record.type = 0x4000;
    // A one-page PDF made here, rasterised by the program's PageRaster.
    record.path = folder.filePath(name);
    {
        QPdfWriter writer(record.path);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 200, 200), Qt::red);
    }
    ZDataPack pack;
    record.pack(pack);
    return qobject_cast<ZOfficeMedia *>(manager->createItemFromPack(media, pack));
}

CommandPacks::CommandPacks(int typeId) : m_type(typeId)
{
    auto &factories = ZCMD::commandFactories();
    m_hadPrevious = factories.contains(typeId);
    m_previous = factories.value(typeId);
    factories.insert(typeId, [this](const ZDataPack &pack) -> ZCMD::ZCommandPtr {
        m_packs.append(pack);
        return m_previous ? m_previous(pack) : ZCMD::ZCommandPtr();
    });
}

namespace {
// Reads a recorded pack the way the command classes read theirs.
class PackReader : public ZCMD::ZCommandAction
{
public:
    explicit PackReader(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}
    int type() const override { return 0; }
    void redo() override {}
    QVariant at(int position) const { return readArg(position); }
    QStringList list(int position) const { return readStringListArg(position); }
};
} // namespace

QVariant CommandPacks::arg(int call, int position) const
{
    return PackReader(m_packs.value(call)).at(position);
}

QStringList CommandPacks::guidList(int call, int position) const
{
    return PackReader(m_packs.value(call)).list(position);
}

CommandPacks::~CommandPacks()
{
    auto &factories = ZCMD::commandFactories();
    if (m_hadPrevious)
        factories.insert(m_type, m_previous);
    else
        factories.remove(m_type);
}

void LibraryPanelTest::SetUp()
{
    LibraryTest::SetUp();
    ZConfiger::instance()->setConfigValue(QStringLiteral("MediaThumbSize"), 0);
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    panel = std::make_unique<ZMediaLibWidget>();
    panel->resize(900, 500);
    panel->show();
    QCoreApplication::processEvents();
}

void LibraryPanelTest::TearDown()
{
    panel.reset();
    LibraryTest::TearDown();
}

} // namespace paneltest
