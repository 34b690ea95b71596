#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// Local pages for the engine: solid colours with a title, written into a folder of the test.
class LocalPages
{
public:
    LocalPages();
    // file:// address of a page of that colour and title; extra goes into the body.
    QString page(const QString &name, const QString &colour, const QString &title, const QString &extra = QString());
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The office server on the worker, the real PageHost beside the test program.
class PageHostTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000);
    // The lines of PageHost's log files under the data folder.
public:
    static QStringList logLinesOf();

protected:

    LocalPages pages;
};

// The colour at a point of 32-bit pixels of the given row length.
QRgb pixelAt(const uchar *pixels, int rowBytes, int x, int y);
