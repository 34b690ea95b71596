#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace zvtest {

// Compares the lines with the golden text file, line by line, and fails at the first that differs.
// With ZV_WRITE_GOLDEN set to a folder, the lines are written there under the golden's file name
// instead (recording, after a change meant to be seen), and nothing is compared.
inline void expectGoldenLines(const QString &goldenPath, const QStringList &lines)
{
    const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (const QByteArray out = qgetenv("ZV_WRITE_GOLDEN"); !out.isEmpty()) {
        QFile file(QDir(QString::fromLocal8Bit(out)).filePath(QFileInfo(goldenPath).fileName()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
        file.write(text.toUtf8());
        return;
    }
    QFile file(goldenPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << goldenPath.toStdString();
    const QStringList golden = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList seen = text.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(golden.size(), seen.size()); ++i)
        ASSERT_EQ(seen.value(i).toStdString(), golden.value(i).toStdString()) << "line " << i + 1;
}

} // namespace zvtest
