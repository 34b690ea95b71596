// The tablet hears what the operator does on the canvas edit view of the running product: files
// dragged with the mouse, and the program file list after "置于顶层", a screen fit and a re-place.

#include <QAbstractButton>
#include <QMenu>
#include <QMouseEvent>

#include "remotefixture.h"
#include "surfaces/views/zrendereditwidget.h"

namespace remotetest {

namespace {

// Three clips dropped by the tablet side by side on the current program, in their layer's order.
class RemoteCanvas : public Remote
{
protected:
    void SetUp() override
    {
        Remote::SetUp();
        if (HasFatalFailure())
            return;
        openProject();
        if (HasFatalFailure())
            return;
        loggedIn(tablet, QStringLiteral("tab-A"));
        program = ZProgramManager::instance()->currentProgram();
        ASSERT_NE(program, nullptr);
        int placed = 0;
        for (double x : {0.2, 0.5, 0.8}) {
            ZMediaItemBase *clip = addClip(QStringLiteral("c%1.mp4").arg(placed));
            ASSERT_NE(clip, nullptr);
            const QJsonObject dropped = tablet.request(QStringLiteral("ZorvaneMsg_DropFile"),
                                                       QJsonObject{{QStringLiteral("x-ratio"), x},
                                                                   {QStringLiteral("y-ratio"), 0.5},
                                                                   {QStringLiteral("id"), clip->guid()}});
            ASSERT_EQ(dropped.value(QStringLiteral("code")).toInt(), 1) << QJsonDocument(dropped).toJson().toStdString();
            ++placed;
            ASSERT_TRUE(zvtest::waitUntil([&] { return program->getAllFiles(-1).size() == placed; }, 10000));
        }
        files = program->getAllFiles(-1);
        view = page->programEditArea()->renderEditWidget();
        ASSERT_NE(view, nullptr);
        for (ZProgramFileItemBase *file : qAsConst(files))
            ASSERT_TRUE(zvtest::waitUntil([&] { return file->renderRect() && view->isRectShown(file->renderRect()); }, 10000));
        // What the drops and their settings pushed is heard before the test starts
        settle(tablet);
        tablet.clear();
    }

    // A view point on the file's rectangle that no other file's rectangle covers.
    QPoint middleOf(ZProgramFileItemBase *file) const
    {
        const auto shownRect = [this](ZProgramFileItemBase *each) {
            return pointRectToRectF(view->mapCanvasToWidget(each->renderRect()->dstRect()));
        };
        const QRectF own = shownRect(file);
        for (int i = 1; i < 10; ++i) {
            for (int j = 1; j < 10; ++j) {
                const QPointF at(own.left() + own.width() * i / 10, own.top() + own.height() * j / 10);
                bool covered = false;
                for (ZProgramFileItemBase *other : program->getAllFiles(-1))
                    covered = covered || (other != file && shownRect(other).contains(at));
                if (!covered)
                    return view->renderArea()->pos() + at.toPoint();
            }
        }
        ADD_FAILURE() << "every point of the file is covered";
        return view->renderArea()->pos() + own.center().toPoint();
    }
    void mouse(QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        if (type == QEvent::MouseButtonRelease)
            QCursor::setPos(view->mapToGlobal(at));
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    // A click on the file in the view: it becomes the chosen one.
    void choose(ZProgramFileItemBase *file)
    {
        const QPoint at = middleOf(file);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        ASSERT_EQ(page->programEditArea()->currentRenderRect(), file->renderRect());
    }
    // The entry of the canvas menu, as a right click opens it over the chosen file.
    void chooseInTheCanvasMenu(const QString &text)
    {
        std::unique_ptr<QMenu> menu(page->programEditArea()->createEditMenu());
        ASSERT_NE(menu, nullptr);
        QAction *entry = nullptr;
        for (QAction *action : menu->findChildren<QAction *>()) {
            if (action->text() == text && action->isEnabled())
                entry = action;
        }
        ASSERT_NE(entry, nullptr) << "no entry " << text.toStdString();
        entry->trigger();
    }
    // The ids of a pushed program file list, in its order.
    static QStringList idsOf(const QJsonObject &list)
    {
        QStringList ids;
        for (const QJsonValue &entry : list.value(QStringLiteral("data")).toArray())
            ids << entry.toObject().value(QStringLiteral("id")).toString();
        return ids;
    }
    QStringList programOrder() const
    {
        QStringList ids;
        for (ZProgramFileItemBase *file : program->getAllFiles(-1))
            ids << file->guid();
        return ids;
    }

    RemoteClient tablet;
    ZProgramItem *program = nullptr;
    QList<ZProgramFileItemBase *> files;
    ZRenderEditWidget *view = nullptr;
};

} // namespace

// The tablet hears the dragged file's place while the mouse still holds it, not only at the release
TEST_F(RemoteCanvas, ADragOnTheCanvasIsHeardWhileTheFileMoves)
{
    ZProgramFileItemBase *file = files.first();
    const QPoint start = middleOf(file);
    double place = file->renderRect()->dstRect().pt[0].x;
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint &step : {QPoint(15, 0), QPoint(30, 6)}) {
        mouse(QEvent::MouseMove, start + step, Qt::NoButton, Qt::LeftButton);
        ASSERT_GT(file->renderRect()->dstRect().pt[0].x, place) << "the drag did not move the file";
        place = file->renderRect()->dstRect().pt[0].x;
        const QJsonObject pushed = tablet.waitFor(QStringLiteral("ZorvaneMsg_filePositionChanged"), 10000);
        ASSERT_FALSE(pushed.isEmpty()) << "the tablet heard nothing while the file was dragged";
        const QJsonArray entries = pushed.value(QStringLiteral("data")).toArray();
        ASSERT_EQ(entries.size(), 1);
        const QJsonObject entry = entries.first().toObject();
        EXPECT_EQ(entry.value(QStringLiteral("id")).toString(), file->guid());
        EXPECT_DOUBLE_EQ(entry.value(QStringLiteral("dstRect")).toObject().value(QStringLiteral("leftTop.x")).toDouble(), place)
            << "not the place the drag had taken it to";
    }
    mouse(QEvent::MouseButtonRelease, start + QPoint(30, 6), Qt::LeftButton, Qt::NoButton);
}

// After each road the tablet gets the program's file list as it stands: the files in their new
// order, each at its place
TEST_F(RemoteCanvas, TheProgramFileListIsPushedAfterToTopAScreenFitAndAReplace)
{
    ZProgramFileItemBase *a = files.at(0);
    ZProgramFileItemBase *b = files.at(1);
    ZProgramFileItemBase *c = files.at(2);
    const struct
    {
        const char *road;
        ZProgramFileItemBase *file;
        std::function<void()> run;
        QList<ZProgramFileItemBase *> order;
    } cases[] = {
        // The first goes between the other two: re-placed, the view tells of the program
        {"上移一层", a, [this] { chooseInTheCanvasMenu(QStringLiteral("上移一层")); }, {b, a, c}},
        {"置于顶层", b, [this] { chooseInTheCanvasMenu(QStringLiteral("置于顶层")); }, {a, c, b}},
        {"自动填充屏幕", c,
         [this] {
             QAbstractButton *fit = nullptr;
             for (QAbstractButton *button : view->findChildren<QAbstractButton *>()) {
                 if (button->toolTip() == QStringLiteral("自动填充屏幕"))
                     fit = button;
             }
             ASSERT_NE(fit, nullptr);
             fit->click();
         },
         {a, c, b}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.road);
        choose(each.file);
        settle(tablet);
        tablet.clear();
        each.run();
        ASSERT_TRUE(zvtest::waitUntil([&] {
            QStringList wanted;
            for (ZProgramFileItemBase *file : each.order)
                wanted << file->guid();
            return programOrder() == wanted;
        }, 10000)) << "the road did not give the order";
        const QJsonObject list = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateProgFileList"), 10000);
        if (list.isEmpty()) {
            ADD_FAILURE() << "the tablet's file list was not refreshed";
            continue;
        }
        EXPECT_EQ(idsOf(list), programOrder());
        for (const QJsonValue &value : list.value(QStringLiteral("data")).toArray()) {
            const QJsonObject entry = value.toObject();
            ZProgramFileItemBase *file = ZProgramManager::instance()->fileItemByGuid(entry.value(QStringLiteral("id")).toString());
            ASSERT_NE(file, nullptr);
            EXPECT_DOUBLE_EQ(entry.value(QStringLiteral("dstRect")).toObject().value(QStringLiteral("rightBottom.x")).toDouble(),
                             file->renderRect()->dstRect().pt[3].x);
        }
    }
}

} // namespace remotetest
