// The art-text settings panel under QTest: what a record opens with, and each control's edit
// reaching the private preview (and nothing else).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDataStream>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTest>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QApplication>

#include "kinds/items/arttext/zcolorfulword.h"
#include "kinds/items/arttext/zcolorfulwordsetter.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"

using ColorfulWord::ZColorfulWordParam;
using ZUILIB::ZToolButton;

namespace {

template <class Widget = QWidget>
Widget *part(QWidget &panel, const char *name)
{
    auto *found = panel.findChild<Widget *>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

void click(QWidget &panel, const char *name)
{
    QWidget *button = part(panel, name);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(ArtTextPanel, ANewArtTextOpensCentredSolidWithoutOutlineOrShadow)
{
    ZColorfulWordSetter panel{ZColorfulWordParam()};
    panel.show();
    EXPECT_EQ(panel.objectName(), QStringLiteral("ZColorfulWordSetter"));
    EXPECT_EQ(panel.height(), 600);
    EXPECT_TRUE(part<ZToolButton>(panel, "center")->isChecked());
    EXPECT_FALSE(part<ZToolButton>(panel, "left")->isChecked());
    EXPECT_FALSE(part<ZToolButton>(panel, "right")->isChecked());
    EXPECT_TRUE(part<ZToolButton>(panel, "pure_type")->isChecked());
    EXPECT_TRUE(part(panel, "pure_pane")->isVisible());
    EXPECT_FALSE(part(panel, "none_pane")->isVisible());
    EXPECT_EQ(part(panel, "pure_pane")->property(ZColorfulWordSetter::colorProperty()).value<QColor>(),
              QColor(Qt::white));
    EXPECT_FALSE(part<ZToolButton>(panel, "profix_check_button")->isChecked());
    EXPECT_FALSE(part(panel, "profix_set")->isEnabled());
    EXPECT_FALSE(part<ZToolButton>(panel, "shadow_check_button")->isChecked());
    EXPECT_FALSE(part(panel, "shadow_body")->isEnabled());
    EXPECT_TRUE(part(panel, "animation_set")->isVisible());
    EXPECT_FALSE(part(panel, "scroll_set")->isVisible());
    auto *list = part<QComboBox>(panel, "switch_animation");
    EXPECT_EQ(list->count(), 40);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(1), QStringLiteral("水平滚动"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("直切"));
    EXPECT_EQ(part<QComboBox>(panel, "fontsize")->currentText(), QStringLiteral("70"));
    EXPECT_DOUBLE_EQ(part<QDoubleSpinBox>(panel, "fontspace")->value(), 1.0) << "a spacing of 0 shows as 1.0";
    EXPECT_DOUBLE_EQ(part<QDoubleSpinBox>(panel, "switch_time")->value(), 2.0);
    EXPECT_DOUBLE_EQ(part<QDoubleSpinBox>(panel, "stay_time")->value(), 5.0);
    EXPECT_EQ(part<QSpinBox>(panel, "width")->value(), 1920);
    EXPECT_EQ(part<QSpinBox>(panel, "height")->value(), 300);
    EXPECT_EQ(part<QSpinBox>(panel, "profix_line_width")->value(), 3);
    EXPECT_EQ(part<QTextEdit>(panel, "input_text")->toPlainText(), QStringLiteral("请输入内容"));
    EXPECT_EQ(part<QLabel>(panel, "page_info")->text(), QStringLiteral("1页"));
    EXPECT_TRUE(part<QLabel>(panel, "info")->text().startsWith(QStringLiteral("提示：当前文字宽度")));
}

TEST(ArtTextPanel, TheAnimationListPicksScrollingOrARowAndTimesAreSeconds)
{
    ZColorfulWordParam record;
    record.scroll = true;
    record.animationIndex = 4;
    record.holdDuration = 1234;
    record.alignment = 0x82;
    ZColorfulWordSetter panel(record);
    panel.show();
    auto *list = part<QComboBox>(panel, "switch_animation");
    EXPECT_EQ(list->currentIndex(), 1) << "scrolling whatever the index";
    EXPECT_TRUE(part(panel, "scroll_set")->isVisible());
    EXPECT_FALSE(part(panel, "animation_set")->isVisible());
    EXPECT_TRUE(part<ZToolButton>(panel, "right")->isChecked());
    EXPECT_FALSE(part<ZToolButton>(panel, "center")->isChecked());
    EXPECT_DOUBLE_EQ(part<QDoubleSpinBox>(panel, "stay_time")->value(), 1.2);

    list->setCurrentIndex(2);
    EXPECT_FALSE(panel.settings().scroll);
    EXPECT_EQ(panel.settings().animationIndex, 0) << "the third entry is the first named switch";
    list->setCurrentIndex(0);
    EXPECT_EQ(panel.settings().animationIndex, -1);
    part<QDoubleSpinBox>(panel, "switch_time")->setValue(2.5);
    EXPECT_EQ(panel.settings().switchDuration, 2500);
    part<QDoubleSpinBox>(panel, "fontspace")->setValue(1.5);
    EXPECT_EQ(panel.settings().font.letterSpacing(), 150);
    click(panel, "left");
    EXPECT_EQ(panel.settings().alignment, 0x81);
    part<QSpinBox>(panel, "width")->setValue(640);
    EXPECT_EQ(panel.settings().size, QSize(640, 300));
    EXPECT_EQ(panel.preview()->image().size(), QSize(640, 300)) << "the new size reaches the preview at once";
    part<QTextEdit>(panel, "input_text")->setPlainText(QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(part<QLabel>(panel, "page_info")->text(), QStringLiteral("3页"));
    click(panel, "shadow_check_button");
    EXPECT_TRUE(panel.settings().shadow);
    EXPECT_TRUE(part(panel, "shadow_body")->isEnabled());
    part<QSpinBox>(panel, "offset_x")->setValue(-12);
    EXPECT_EQ(panel.settings().shadowOffsetX, -12);
}

TEST(ArtTextPanel, FillTypesRememberTheColourAndTakeTheCustomTexture)
{
    ZColorfulWordParam record;
    QImage custom(6, 6, QImage::Format_ARGB32);
    custom.fill(Qt::magenta);
    record.textureImage = custom;
    ZColorfulWordSetter panel(record);
    panel.show();
    click(panel, "pure3");
    EXPECT_EQ(panel.settings().brush.color(), QColor(Qt::red));
    click(panel, "image_type");
    EXPECT_EQ(panel.settings().brush.style(), Qt::TexturePattern);
    click(panel, "pure_type");
    EXPECT_EQ(panel.settings().brush, QBrush(Qt::red)) << "solid fill comes back red";

    click(panel, "image_type");
    const QImage third = part(panel, "image3")->property(ZColorfulWordSetter::pictureProperty()).value<QImage>();
    EXPECT_EQ(third.size(), QSize(64, 64)) << "the built-in textures are loaded";
    click(panel, "image3");
    EXPECT_EQ(panel.settings().brush.textureImage(), third);
    click(panel, "pure_type");
    click(panel, "image_type");
    EXPECT_EQ(panel.settings().brush.textureImage().pixelColor(2, 2), QColor(Qt::magenta))
        << "texture fill takes the custom texture, not texture 3";

    click(panel, "none_type");
    EXPECT_EQ(panel.settings().brush, QBrush(QColor(Qt::transparent)));
    EXPECT_TRUE(part(panel, "none_pane")->isVisible());
    EXPECT_FALSE(part(panel, "imag_pane")->isVisible());

    // A stored gradient opens at its angle
    ZColorfulWordParam graded;
    QLinearGradient down(0, 0, 0, 100);
    down.setColorAt(0, Qt::red);
    down.setColorAt(1, Qt::blue);
    graded.brush = QBrush(down);
    ZColorfulWordSetter gradientPanel(graded);
    EXPECT_TRUE(part<ZToolButton>(gradientPanel, "gradient_type")->isChecked());
    EXPECT_EQ(part<QSpinBox>(gradientPanel, "gradient_angle")->value(), 90);
    EXPECT_EQ(gradientPanel.settings().brush.style(), Qt::LinearGradientPattern);
}

// A texture file chosen beyond the picture limits is taken scaled to fit them, its shape kept,
// so that the look the project saves reads back with its texture.
TEST(ArtTextPanel, AChosenTextureBeyondThePictureLimitsIsTakenScaledToFit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("wide.png"));
    {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-f", "lavfi", "-i", "color=c=red:s=9000x3000",
                                                "-frames:v", "1", "-y", path});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().constData();
    }
    ZColorfulWordSetter panel{ZColorfulWordParam()};
    panel.show();
    click(panel, "image_type");
    QTimer poll;
    poll.setInterval(20);
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    poll.start();
    click(panel, "select_image");
    poll.stop();
    ASSERT_TRUE(answered) << "no file dialog";
    click(panel, "self_image");
    const QImage texture = panel.settings().brush.textureImage();
    EXPECT_EQ(texture.size(), QSize(8192, 2730));
    EXPECT_GT(texture.pixelColor(10, 10).red(), 240);
    EXPECT_LT(texture.pixelColor(10, 10).green(), 16);

    ZColorfulWordParam look = panel.settings();
    look.textureImage = texture;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << look;
    }
    ZColorfulWordParam back;
    QDataStream in(bytes);
    bool refused = true;
    ASSERT_TRUE(readParam(in, back, &refused));
    EXPECT_FALSE(refused);
    EXPECT_EQ(back.textureImage.size(), texture.size()) << "the saved texture reads back";
    EXPECT_EQ(back.brush.style(), Qt::TexturePattern) << "and so does the texture fill";
    EXPECT_EQ(back.brush.textureImage().size(), texture.size());
}

TEST(ArtTextPanel, ThePreviewPlaysAndFollowsTheEditsOnly)
{
    ZColorfulWordParam record;
    record.text = QStringLiteral("Hi");
    record.font = QFont(QStringLiteral("DejaVu Sans"), 40);
    record.size = QSize(300, 100);
    ZColorfulWordSetter panel(record);
    panel.show();
    const ZColorfulWordParam before = panel.settings();
    part<QTextEdit>(panel, "input_text")->setPlainText(QStringLiteral("Changed"));
    EXPECT_EQ(record.text, QStringLiteral("Hi")) << "the given record is a copy";
    EXPECT_EQ(panel.settings().text, QStringLiteral("Changed"));
    EXPECT_EQ(before.text, QStringLiteral("Hi"));
    // The timer steps the preview: its frame comes to show the text
    EXPECT_TRUE(QTest::qWaitFor([&panel] {
        const QImage frame = panel.preview()->image();
        for (int y = 0; y < frame.height(); y += 2)
            for (int x = 0; x < frame.width(); x += 2)
                if (qAlpha(frame.pixel(x, y)) > 200)
                    return true;
        return false;
    }, 8000));
}

} // namespace

// The settings opened in their dialog take what is typed at once, in place of the proposed
// "请输入内容": the text field has the keys, its text selected.
TEST(ArtTextPanel, TheOpenedDialogTypesOverTheProposedText)
{
    auto *panel = new ZColorfulWordSetter(ZColorfulWordParam());
    ZFrameDialog frame(QStringLiteral("幻彩字设置"), panel, nullptr,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), ZFrameDialog::Ok,
                       ZFrameDialog::ResizeFlags(), false, QMargins(20, 26, 20, 10));
    QTextEdit *text = part<QTextEdit>(*panel, "input_text");
    ASSERT_TRUE(text);
    QWidget *focused = nullptr;
    QTimer typist;
    int looks = 0;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        // A dialog that never hands the field the keys gets the typing wherever they are
        if (!frame.isVisible() || (QApplication::focusWidget() != text && ++looks < 200))
            return;
        typist.stop();
        focused = QApplication::focusWidget();
        if (focused)
            QTest::keyClicks(focused, QStringLiteral("Hello"));
        frame.button(ZFrameDialog::Ok)->click();
    });
    typist.start(10);
    frame.exec();
    EXPECT_EQ(focused, text);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Hello"));
    EXPECT_EQ(panel->settings().text, QStringLiteral("Hello"));
}
