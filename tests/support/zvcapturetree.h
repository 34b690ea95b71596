#pragma once

// A capture-device tree of its own for a test: sysfs video4linux entries, device nodes and an
// ALSA proc folder in a temporary folder, the lists' roots pointed at it, and a format reader
// answering each node's sizes from the test's own table (this machine has no V4L2 device). The
// roots, the reader and the lists are restored when the tree goes.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "model/media/zcapturedevices.h"

class ZvCaptureTree
{
public:
    ZvCaptureTree() : m_saved(captureDeviceRoots())
    {
        m_roots.sys = m_folder.filePath(QStringLiteral("sys"));
        m_roots.dev = m_folder.filePath(QStringLiteral("dev"));
        m_roots.asound = m_folder.filePath(QStringLiteral("proc/asound"));
        QDir().mkpath(m_roots.sys + QStringLiteral("/class/video4linux"));
        QDir().mkpath(m_roots.dev);
        QDir().mkpath(m_roots.asound);
        write(m_roots.asound + QStringLiteral("/cards"), QByteArray());
        setCaptureDeviceRoots(m_roots);
        QHash<QString, QList<st_VideoFormatStru>> *sizes = &m_sizes;
        setVideoFormatReader([sizes](const QString &node, st_VideoInputDevStru &device) {
            device.formatCount = 0;
            if (!sizes->contains(node))
                return -1;
            for (const st_VideoFormatStru &format : sizes->value(node))
                insertVideoFormat(device, format);
            return 0;
        });
    }
    ~ZvCaptureTree()
    {
        setCaptureDeviceRoots(m_saved);
        setVideoFormatReader({});
        refreshCaptureDevices();
    }
    ZvCaptureTree(const ZvCaptureTree &) = delete;
    ZvCaptureTree &operator=(const ZvCaptureTree &) = delete;

    // /dev/videoN with the card name; capture nodes offer the sizes in the order given.
    QString addVideo(int number, const QString &name, const QList<st_VideoFormatStru> &sizes, bool capture = true)
    {
        const QString entry = QStringLiteral("video%1").arg(number);
        QDir().mkpath(m_roots.sys + QStringLiteral("/class/video4linux/") + entry);
        write(m_roots.sys + QStringLiteral("/class/video4linux/") + entry + QStringLiteral("/name"), name.toUtf8() + '\n');
        const QString node = m_roots.dev + QLatin1Char('/') + entry;
        write(node, QByteArray());
        if (capture)
            m_sizes.insert(node, sizes);
        return node;
    }
    // Card N in the cards list; with capture, a capture PCM folder beside its playback one.
    void addCard(int number, const QString &id, const QString &name, bool capture = true)
    {
        m_cards += QStringLiteral("%1 [%2]: driver - %3\n                      %3 long name\n")
                       .arg(number, 2)
                       .arg(id, -15)
                       .arg(name)
                       .toUtf8();
        write(m_roots.asound + QStringLiteral("/cards"), m_cards);
        const QString card = m_roots.asound + QStringLiteral("/card%1").arg(number);
        QDir().mkpath(card + QStringLiteral("/pcm0p"));
        if (capture)
            QDir().mkpath(card + QStringLiteral("/pcm0c"));
    }
    // An empty cards list again (the cards' folders stay).
    void clearCards()
    {
        m_cards.clear();
        write(m_roots.asound + QStringLiteral("/cards"), m_cards);
    }
    void refresh() { refreshCaptureDevices(); }
    const ZCaptureDeviceRoots &roots() const { return m_roots; }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    QTemporaryDir m_folder;
    ZCaptureDeviceRoots m_saved;
    ZCaptureDeviceRoots m_roots;
    QHash<QString, QList<st_VideoFormatStru>> m_sizes;
    QByteArray m_cards;
};
