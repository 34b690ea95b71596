#pragma once

// The product started as the launcher starts it (stages before the window), with the helpers the
// walks through it share: items of a library group, pixels of the X server's pictures, a tile
// dragged by the real pointer onto the canvas.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QDataStream>
#include <memory>
#include <atomic>
#include <thread>

#include "apps/launcher/playpagewidget.h"
#include "model/show/st_programfileinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zentrancemeidaitem.h"
#include "apps/launcher/zlauncherprogramcontainer.h"
#include "apps/launcher/zlauncherstartup.h"
#include "base/core/zentrypoints.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/views/zanalogmonitor.h"
#include "apps/launcher/zlaunchermonitorcontainer.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectframe.h"
#include "model/rects/zrenderrectmanager.h"
#include "surfaces/views/zrendereditwidget.h"
#include "actions/user/zusercallerimpl.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "surfaces/views/zprogramechocontainer.h"
#include "surfaces/views/zprogramechowidget.h"
#include "model/stage/zrenderwindow.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "zvreadywaits.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/project/document/zproject.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "actions/user/zpreplanflows.h"
#include "base/core/zreadywait.h"
#include "model/show/zswitchdetector.h"
#include <QElapsedTimer>
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "xpointerdrag.h"
#include "xwindowimage.h"
#include "zvtestenv.h"

namespace firstshowtest {

// The library items (not folders) of a group, by name.
inline QStringList itemNames(ZMediaGroup *group)
{
    QStringList names;
    for (ZMediaNode *node : group->children()) {
        if (auto *item = qobject_cast<ZMediaItemBase *>(node))
            names << item->name();
    }
    return names;
}

inline ZMediaItemBase *itemNamed(ZMediaGroup *group, const QString &name)
{
    for (ZMediaNode *node : group->children()) {
        auto *item = qobject_cast<ZMediaItemBase *>(node);
        if (item && item->name() == name)
            return item;
    }
    return nullptr;
}

// White pixels of the picture inside the box.
inline int whitePixels(const QImage &picture, const QRect &box)
{
    int white = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = picture.rect().contains(x, y) ? picture.pixel(x, y) : 0;
            white += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200 ? 1 : 0;
        }
    }
    return white;
}

// Whether a cyan frame pixel lies within two pixels of the point.
inline bool frameNear(const QImage &picture, const QPoint &at)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!picture.rect().contains(p))
                continue;
            const QRgb c = picture.pixel(p);
            if (qGreen(c) > 180 && qBlue(c) > 180 && qRed(c) < 90)
                return true;
        }
    }
    return false;
}

class FirstShow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("WindowLayout"), QString());
        config->setConfigValue(QStringLiteral("AutoLoadProject"), false);
        // The engine's test lines and figures off: the output window shows the picture alone
        config->setConfigValue(QStringLiteral("DrawLine"), false);
        // The product as the launcher assembles it: stages, window, containers, the window's start-up step
        startup = std::make_unique<ZLauncherStartup>(ZLauncherStartup::linkedEntries());
        ASSERT_TRUE(startup->start());
        window = qobject_cast<ZorvaneWindow *>(startup->window());
        ASSERT_NE(window, nullptr);
        page = qobject_cast<PlayPageWidget *>(window->ui().playPage);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        ZMediaLibWidget::setFileChooser({});
        ZProjectManager *projects = ZProjectManager::instance();
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        startup.reset();
    }
    // The window's picture as the X server shows it, engine-drawn views included.
    QImage windowPixels() const { return stagetest::xWindowImage(window->winId()); }
    // A point of the canvas view in the window's picture.
    QPoint inWindow(ZRenderEditWidget *view, const PointD &onView) const
    {
        return view->mapTo(window, QPointF(onView.x, onView.y).toPoint());
    }
    // The tile of a library item, shown in the panel.
    ZMediaPlayerWidget *tileOf(ZMediaItemBase *item) const
    {
        for (ZMediaPlayerWidget *tile : page->mediaLibrary()->findChildren<ZMediaPlayerWidget *>()) {
            if (tile->mediaItem() == item && tile->isVisible())
                return tile;
        }
        return nullptr;
    }
    // Drags the item from its tile onto the point of the widget (the canvas view, a row) and waits
    // for the drop's effect: the drag data the tile makes (the item's kind as format, its GUID as a
    // stream), a QDrag from the tile, moved and dropped by the real pointer through the X server.
    void dragTileTo(ZMediaItemBase *item, QWidget *view, const QPoint &onView, bool shift,
                    const std::function<bool()> &done)
    {
        ZMediaPlayerWidget *tile = tileOf(item);
        ASSERT_NE(tile, nullptr) << "the library shows no tile of the clip";
        // The output window of the one display lies under the main window now; the operator works there
        window->raise();
        window->activateWindow();
        zvtest::waitUntil([] { return false; }, 300);
        // The pointer moves on once this thread has seen its press and starts the drag
        std::atomic<bool> moveOn{false};
        std::thread pointer = firstshowtest::dragWithPointer(tile->mapToGlobal(tile->rect().center()),
                                                             view->mapToGlobal(onView), shift, &moveOn);
        const bool pressed = zvtest::waitUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, 30000);
        if (!pressed) {
            moveOn = true;
            pointer.join();
        }
        ASSERT_TRUE(pressed) << "the pointer was not pressed";
        auto *mime = new QMimeData;
        QByteArray guidBytes;
        {
            QDataStream stream(&guidBytes, QIODevice::WriteOnly);
            stream << item->guid();
        }
        mime->setData(item->mimeText(), guidBytes);
        auto *drag = new QDrag(tile);
        drag->setMimeData(mime);
        moveOn = true;
        drag->exec(Qt::CopyAction);
        const bool happened = zvtest::waitUntil(done, 20000);
        pointer.join();
        QCoreApplication::processEvents();
        ASSERT_TRUE(happened) << "the drop placed nothing";
    }

    // The shown tile of an item anywhere in the window (the library, the pre-plans).
    ZMediaPlayerWidget *shownTileOf(ZMediaItemBase *item) const
    {
        for (ZMediaPlayerWidget *tile : window->findChildren<ZMediaPlayerWidget *>()) {
            if (tile->mediaItem() == item && tile->isVisible())
                return tile;
        }
        return nullptr;
    }
    // Drags the tile with the real pointer as a person does: pressed on the tile (at its middle, or
    // at the point of the tile given), which starts its own drag once the pointer moves, and
    // released on the widget's point; waits for the drop's effect.
    void dragTileByPointer(ZMediaPlayerWidget *tile, QWidget *target, const QPoint &onTarget,
                           const std::function<bool()> &done, QPoint onTile = QPoint())
    {
        ASSERT_NE(tile, nullptr);
        window->raise();
        window->activateWindow();
        zvtest::waitUntil([this] { return window->isActiveWindow(); }, 2000);
        std::atomic<bool> moveOn{false};
        if (onTile.isNull())
            onTile = tile->rect().center();
        std::thread pointer = firstshowtest::dragWithPointer(tile->mapToGlobal(onTile), target->mapToGlobal(onTarget),
                                                             false, &moveOn);
        const bool pressed = zvtest::waitUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, 30000);
        moveOn = true;
        const bool happened = pressed && zvtest::waitUntil(done, 20000);
        pointer.join();
        QCoreApplication::processEvents();
        ASSERT_TRUE(pressed) << "the pointer was not pressed";
        ASSERT_TRUE(happened) << "the drop did nothing";
    }
    // A grab of the main window as the next numbered step, when screenshots are asked for.
    void shot(const char *step)
    {
        const QString target = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
        if (target.isEmpty())
            return;
        QDir().mkpath(target);
        QCoreApplication::processEvents();
        window->repaint();
        const QString name = QStringLiteral("firstshow-%1-%2.png").arg(++shots).arg(QLatin1String(step));
        EXPECT_TRUE(window->grab().save(QDir(target).filePath(name))) << name.toStdString();
    }
    // A picture read back from an output window, named as the next numbered step.
    void shotOf(const QImage &picture, const char *step)
    {
        const QString target = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
        if (target.isEmpty())
            return;
        const QString name = QStringLiteral("firstshow-%1-%2.png").arg(++shots).arg(QLatin1String(step));
        EXPECT_TRUE(picture.save(QDir(target).filePath(name))) << name.toStdString();
    }
    ZMediaGroup *library() const { return ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType); }

    QTemporaryDir folder;
    std::unique_ptr<ZLauncherStartup> startup;
    ZorvaneWindow *window = nullptr;
    PlayPageWidget *page = nullptr;
    int shots = 0;
};

} // namespace firstshowtest
