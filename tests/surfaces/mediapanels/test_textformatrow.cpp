// The text-format row the timer, clock and weather dialogs share: each button of the row applied to
// the format, a colour pick that is cancelled, and a sender that is not the row's.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontComboBox>
#include <QWidget>

#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "surfaces/mediapanels/ztextformatrow.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {

struct Row
{
    Row()
    {
        buttons.textColor = ztextformatrow::colourButton(&parent, QStringLiteral("text"));
        buttons.backColor = ztextformatrow::colourButton(&parent, QStringLiteral("back"));
        buttons.bold = ztextformatrow::styleButton(&parent, QStringLiteral("bold"), ztextformatrow::Bold);
        buttons.italic = ztextformatrow::styleButton(&parent, QStringLiteral("italic"), ztextformatrow::Italic);
        buttons.underline = ztextformatrow::styleButton(&parent, QStringLiteral("underline"), ztextformatrow::Underline);
        for (ZUILIB::ZToolButton *toggle : {buttons.bold, buttons.italic, buttons.underline})
            toggle->setCheckable(true);
    }
    QWidget parent;
    ztextformatrow::Buttons buttons;
};

TEST(TextFormatRow, TogglesSetAndClearTheirStyleFromTheCheckedState)
{
    Row row;
    QTextCharFormat format;
    const auto picker = [](const QColor &) -> QColor {
        ADD_FAILURE() << "a toggle asked for a colour";
        return QColor();
    };
    const struct
    {
        ZUILIB::ZToolButton *button;
        std::function<bool(const QTextCharFormat &)> shows;
    } cases[] = {{row.buttons.bold, [](const QTextCharFormat &f) { return f.fontWeight() == 75; }},
                 {row.buttons.italic, [](const QTextCharFormat &f) { return f.fontItalic(); }},
                 {row.buttons.underline, [](const QTextCharFormat &f) { return f.font().underline(); }}};
    for (const auto &c : cases) {
        c.button->setChecked(true);
        EXPECT_TRUE(ztextformatrow::apply(c.button, row.buttons, format, picker));
        EXPECT_TRUE(c.shows(format)) << c.button->objectName().toStdString();
        c.button->setChecked(false);
        EXPECT_TRUE(ztextformatrow::apply(c.button, row.buttons, format, picker));
        EXPECT_FALSE(c.shows(format)) << c.button->objectName().toStdString();
    }
    EXPECT_EQ(format.fontWeight(), 50);
}

TEST(TextFormatRow, ColourButtonsStartFromTheFormatsColourAndKeepItWhenThePickIsCancelled)
{
    Row row;
    QTextCharFormat format;
    format.setForeground(QBrush(QColor(Qt::red)));
    format.setBackground(QBrush(QColor(Qt::white)));

    QColor offered;
    EXPECT_TRUE(ztextformatrow::apply(row.buttons.textColor, row.buttons, format, [&](const QColor &start) {
        offered = start;
        return QColor(Qt::blue);
    }));
    EXPECT_EQ(offered, QColor(Qt::red));
    EXPECT_EQ(format.foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(format.background().color(), QColor(Qt::white));

    EXPECT_TRUE(ztextformatrow::apply(row.buttons.backColor, row.buttons, format, [&](const QColor &start) {
        offered = start;
        return QColor(Qt::green);
    }));
    EXPECT_EQ(offered, QColor(Qt::white));
    EXPECT_EQ(format.background().color(), QColor(Qt::green));
    EXPECT_EQ(format.foreground().color(), QColor(Qt::blue));

    // Cancelled: nothing changes
    const QTextCharFormat before = format;
    EXPECT_TRUE(ztextformatrow::apply(row.buttons.textColor, row.buttons, format, [](const QColor &) { return QColor(); }));
    EXPECT_TRUE(ztextformatrow::apply(row.buttons.backColor, row.buttons, format, [](const QColor &) { return QColor(); }));
    EXPECT_EQ(format, before);
}

TEST(TextFormatRow, ASenderOutsideTheRowChangesNothing)
{
    Row row;
    QWidget other;
    QTextCharFormat format;
    format.setFontItalic(true);
    const QTextCharFormat before = format;
    const auto picker = [](const QColor &) { return QColor(Qt::blue); };
    EXPECT_FALSE(ztextformatrow::apply(&other, row.buttons, format, picker));
    EXPECT_FALSE(ztextformatrow::apply(nullptr, row.buttons, format, picker));
    // A dialog without some of the row's buttons: its null entries match no sender
    ztextformatrow::Buttons partial;
    partial.bold = row.buttons.bold;
    EXPECT_FALSE(ztextformatrow::apply(row.buttons.italic, partial, format, picker));
    EXPECT_EQ(format, before);
}

TEST(TextFormatRow, FontBoxesAreNamedAndSizedAsTheDialogsFindThem)
{
    QWidget parent;
    QFontComboBox *font = nullptr;
    QComboBox *size = nullptr;
    ztextformatrow::fontBoxes(&parent, QStringLiteral("QComboBox { color: red; }"), font, size);
    ASSERT_TRUE(font && size);
    EXPECT_EQ(parent.findChild<QFontComboBox *>(QStringLiteral("fontComboBox")), font);
    EXPECT_EQ(parent.findChild<QComboBox *>(QStringLiteral("cbFontSize")), size);
    EXPECT_FALSE(font->isEditable());
    EXPECT_TRUE(size->isEditable());
    EXPECT_EQ(font->width(), 100);
    EXPECT_EQ(size->width(), 80);
    EXPECT_EQ(size->styleSheet(), QStringLiteral("QComboBox { color: red; }"));
}

} // namespace
