#include <gtest/gtest.h>

#include <QColor>

#include "base/core/st_colorstru.h"
#include "base/core/zpacktextforms.h"

namespace {

struct ColourCase
{
    const char *text;
    int red, green, blue, alpha;
    const char *written;
};

const ColourCase colourCases[] = {
    {"255,128,0,128", 255, 128, 0, 128, "255,128,0,128"},
    {"255,0,0", 0, 0, 0, 255, "0,0,0,255"},
    {"", 0, 0, 0, 255, "0,0,0,255"},
    {"10,20,30,40,50", 10, 20, 30, 40, "10,20,30,40"},
    {"0,0,0,x", 0, 0, 0, 0, "0,0,0,0"},
    {",,,", 0, 0, 0, 0, "0,0,0,0"},
    {"256,0,0,255", 0, 0, 0, 255, "0,0,0,255"},
    {"-1,0,0,255", 0, 0, 0, 255, "0,0,0,255"},
    {"0,0,0,300", 0, 0, 0, 255, "0,0,0,255"},
    {"9999999999,1,2,3", 0, 1, 2, 3, "0,1,2,3"},
    {"007,8,9,10", 7, 8, 9, 10, "7,8,9,10"},
    {"0x10,8,9,10", 0, 8, 9, 10, "0,8,9,10"},
    {"12;13;14;15", 0, 0, 0, 255, "0,0,0,255"},
};

class ColourText : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(ColourText, ReadsFourNumbersAndWritesThemBack)
{
    const ColourCase &c = GetParam();
    const st_ColorStru colour = st_ColorStru::fromString(QString::fromUtf8(c.text));
    EXPECT_EQ(colour.red, c.red) << c.text;
    EXPECT_EQ(colour.green, c.green) << c.text;
    EXPECT_EQ(colour.blue, c.blue) << c.text;
    EXPECT_EQ(colour.alpha, c.alpha) << c.text;
    EXPECT_EQ(colour.toString(), QString::fromUtf8(c.written)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ColourText, ::testing::ValuesIn(colourCases));

TEST(ColourTextRound, EveryColourOfAPackSurvivesItsTextForm)
{
    for (const QColor &colour : {QColor(1, 2, 3, 4), QColor(255, 255, 255, 0), QColor(Qt::black), QColor(200, 0, 90)}) {
        const QString text = st_ColorStru(colour).toString();
        EXPECT_EQ(st_ColorStru::fromString(text).toColor(), colour) << text.toStdString();
    }
    // A negative field (never made from a valid colour) is written with its sign
    EXPECT_EQ(st_ColorStru(-5, 0, 0, 255).toString(), QStringLiteral("-5,0,0,255"));
    // The packs' colour attributes read through the same form
    EXPECT_EQ(ZPackTextForms::colorFromText(QStringLiteral("256,0,0,255")), QColor(0, 0, 0, 255));
    EXPECT_EQ(ZPackTextForms::colorFromText(QStringLiteral(" 7 ,8,9,10")), QColor(7, 8, 9, 10));
}

} // namespace
