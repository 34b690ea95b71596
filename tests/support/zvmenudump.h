#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "surfaces/shell/menus/zdynamicmenu.h"

namespace zvtest {

// A short name of the picture a menu entry shows: the first bytes of its pixels' digest, "-" for none.
inline QString menuPictureName(const QIcon &icon)
{
    if (icon.isNull())
        return QStringLiteral("-");
    const QImage image = icon.pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return QStringLiteral("?");
    const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(8));
}

// Every shown entry of the menu, a line each as the operator sees it: text, key, enabled state and
// picture (a checked entry's tick among them), submenus indented under their entry.
inline void describeMenu(QMenu *menu, int depth, QStringList *lines)
{
    for (QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        const QString indent(depth * 2, QLatin1Char(' '));
        if (action->isSeparator()) {
            lines->append(indent + QStringLiteral("----"));
            continue;
        }
        lines->append(QStringLiteral("%1%2\t%3\t%4\t%5")
                          .arg(indent, action->text(), action->shortcut().toString(QKeySequence::PortableText),
                               action->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                               menuPictureName(action->icon())));
        if (action->menu())
            describeMenu(action->menu(), depth + 1, lines);
    }
}

// Runs open (a click, a right click, a key that pops a menu up) and then act on the popup menu it
// opens, from inside the menu's own loop; closes the menu unless act ended it. False when no menu
// opened: open returned without one.
inline bool withPopupMenu(const std::function<void()> &open, const std::function<void(QMenu *)> &act)
{
    bool opened = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        driver.stop();
        opened = true;
        act(menu);
        if (menu->isVisible())
            menu->close();
    });
    driver.start(20);
    open();
    return opened;
}

// Ids of the actions of a Qt menu of the dynamic menu in display order, separators as 0.
inline QList<int> menuDisplayOrder(QMenu *menu, ZDynamicMenu *owner)
{
    QList<int> ids;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            ids << 0;
            continue;
        }
        for (int id : owner->ids()) {
            if (owner->item(id)->action == action)
                ids << id;
        }
    }
    return ids;
}

// Compares the lines with the golden text file, line by line, and fails at the first that differs.
// With ZV_WRITE_GOLDEN set, the lines are written instead (recording, after a change meant to be
// seen) and nothing is compared: to that file, or, when it names a folder, under the golden's file
// name there.
inline void expectGoldenLines(const QString &goldenPath, const QStringList &lines)
{
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (const QByteArray out = qgetenv("ZV_WRITE_GOLDEN"); !out.isEmpty()) {
        const QString target = QString::fromLocal8Bit(out);
        QFile file(QFileInfo(target).isDir() ? QDir(target).filePath(QFileInfo(goldenPath).fileName()) : target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
        file.write(text.toUtf8());
        return;
    }
    QFile file(goldenPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << goldenPath.toStdString();
    const QStringList golden = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList seen = text.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(golden.size(), seen.size()); ++i)
        ASSERT_EQ(seen.value(i).toStdString(), golden.value(i).toStdString())
            << "line " << i + 1 << " of " << QFileInfo(goldenPath).fileName().toStdString();
}

} // namespace zvtest
