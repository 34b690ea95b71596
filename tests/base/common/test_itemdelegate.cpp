#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include "widgettestutil.h"
#include "base/common/widgets/zitemdelegate.h"

namespace delegatetest {

// A row of a list: 200 x 28, text in green, highlighted text in red.
QStyleOptionViewItem option(QStyle::State state = QStyle::State_Enabled)
{
    QStyleOptionViewItem opt;
    opt.rect = QRect(0, 0, 200, 28);
    opt.state = state;
    opt.palette.setColor(QPalette::Text, Qt::green);
    opt.palette.setColor(QPalette::HighlightedText, Qt::red);
    opt.palette.setColor(QPalette::Highlight, Qt::blue);
    opt.palette.setColor(QPalette::Base, Qt::white);
    opt.font = QApplication::font();
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opt.decorationSize = QSize(16, 16);
    return opt;
}

QImage render(const QItemDelegate &delegate, const QStyleOptionViewItem &opt, const QModelIndex &index)
{
    QImage img(opt.rect.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    delegate.paint(&p, opt, index);
    return img;
}

// Leftmost column with a pixel of the given kind, -1 when none.
int firstColumn(const QImage &img, std::function<bool(QColor)> is)
{
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (is(img.pixelColor(x, y)))
                return x;
    return -1;
}

bool greenish(QColor c)
{
    return c.green() > 100 && c.red() < 100;
}
bool reddish(QColor c)
{
    return c.red() > 100 && c.green() < 100 && c.blue() < 100;
}

struct Model
{
    QStandardItemModel model{4, 1};
    Model()
    {
        for (int r = 0; r < 4; ++r) {
            auto *item = new QStandardItem(QStringLiteral("Row %1").arg(r));
            item->setCheckable(r == 3);
            model.setItem(r, item);
        }
    }
    QModelIndex at(int r) { return model.index(r, 0); }
};

} // namespace delegatetest

using delegatetest::option;
using delegatetest::render;

TEST(ItemDelegate, WithoutCallbacksPaintsLikeQItemDelegate)
{
    delegatetest::Model m;
    ZItemDelegate ours;
    QItemDelegate standard;
    for (QStyle::State state : std::initializer_list<QStyle::State>{QStyle::State_Enabled, QStyle::State_Enabled | QStyle::State_Selected,
                                QStyle::State_Enabled | QStyle::State_HasFocus}) {
        for (int row : {0, 3}) {
            EXPECT_EQ(render(ours, option(state), m.at(row)), render(standard, option(state), m.at(row))) << row;
            EXPECT_EQ(ours.sizeHint(option(state), m.at(row)), standard.sizeHint(option(state), m.at(row)));
        }
    }
    QWidget parent;
    std::unique_ptr<QWidget> editor(ours.createEditor(&parent, option(), m.at(0)));
    EXPECT_TRUE(qobject_cast<QLineEdit *>(editor.get()));
    ours.setEditorData(editor.get(), m.at(0));
    EXPECT_EQ(static_cast<QLineEdit *>(editor.get())->text(), QStringLiteral("Row 0"));
    static_cast<QLineEdit *>(editor.get())->setText(QStringLiteral("edited"));
    ours.setModelData(editor.get(), &m.model, m.at(0));
    EXPECT_EQ(m.at(0).data().toString(), QStringLiteral("edited"));
    ours.updateEditorGeometry(editor.get(), option(), m.at(0));
    EXPECT_EQ(editor->geometry().height(), 28);
}

struct StripeRowCase
{
    int row;
    bool selected;
    QColor background;
};

inline std::ostream &operator<<(std::ostream &os, const StripeRowCase &c)
{
    return os << "row " << c.row << (c.selected ? " selected" : "");
}

class ItemDelegateStriped : public ::testing::TestWithParam<StripeRowCase>
{
};

TEST_P(ItemDelegateStriped, RowColoursIndentAndNoHighlightText)
{
    const StripeRowCase c = GetParam();
    delegatetest::Model m;
    std::unique_ptr<ZItemDelegate> delegate(ZItemDelegate::create(10));
    EXPECT_EQ(delegate->parent(), nullptr);
    QStyle::State state = QStyle::State_Enabled | QStyle::State_HasFocus;
    if (c.selected)
        state |= QStyle::State_Selected;
    const QImage img = render(*delegate, option(state), m.at(c.row));
    EXPECT_EQ(img.pixelColor(2, 2), c.background);
    EXPECT_EQ(img.pixelColor(199, 27), c.background); // no focus frame at the edges
    EXPECT_EQ(img.pixelColor(0, 0), c.background);
    const int textStart = delegatetest::firstColumn(img, delegatetest::greenish);
    EXPECT_GE(textStart, 10);
    EXPECT_LT(textStart, 20);
    EXPECT_EQ(delegatetest::firstColumn(img, delegatetest::reddish), -1);

    // Without the indent the text starts ten pixels further left
    std::unique_ptr<ZItemDelegate> flush(ZItemDelegate::create(0));
    const QImage flat = render(*flush, option(state), m.at(c.row));
    EXPECT_EQ(delegatetest::firstColumn(flat, delegatetest::greenish), textStart - 10);
}

INSTANTIATE_TEST_SUITE_P(Rows, ItemDelegateStriped,
                         ::testing::Values(StripeRowCase{0, false, QColor("#2a2a2b")}, StripeRowCase{1, false, QColor("#3c3d41")},
                                           StripeRowCase{2, false, QColor("#2a2a2b")}, StripeRowCase{1, true, QColor("#223D5D")},
                                           StripeRowCase{0, true, QColor("#223D5D")}));

TEST(ItemDelegate, StripedRowsKeepACustomBackgroundAndDisplayPainter)
{
    delegatetest::Model m;
    std::unique_ptr<ZItemDelegate> delegate(ZItemDelegate::create(10));
    QList<QRect> displayRects;
    delegate->backgroundPainter = [](QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &) {
        p->fillRect(o.rect, Qt::darkCyan);
    };
    delegate->displayPainter = [&displayRects](QPainter *, const QStyleOptionViewItem &o, const QRect &r, const QString &t) {
        displayRects << r;
        EXPECT_FALSE(o.state & QStyle::State_Selected);
        EXPECT_EQ(t, QStringLiteral("Row 1"));
    };
    const QImage img = render(*delegate, option(QStyle::State_Selected), m.at(1));
    EXPECT_EQ(img.pixelColor(100, 14), QColor(Qt::darkCyan));
    EXPECT_EQ(displayRects, QList<QRect>{QRect(10, 0, 190, 28)});
}

TEST(ItemDelegate, PlainConfigurationShowsNoSelectionHoverOrFocus)
{
    delegatetest::Model m;
    std::unique_ptr<ZItemDelegate> delegate(ZItemDelegate::create());
    const QImage plain = render(*delegate, option(), m.at(0));
    for (QStyle::State extra : std::initializer_list<QStyle::State>{QStyle::State_Selected, QStyle::State_MouseOver, QStyle::State_HasFocus,
                                QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver})
        EXPECT_EQ(render(*delegate, option(QStyle::State_Enabled | extra), m.at(0)), plain) << int(extra);
}

TEST(ItemDelegate, CallbacksReplaceEachStep)
{
    delegatetest::Model m;
    ZItemDelegate delegate;
    int checks = 0, decorations = 0, displays = 0, focuses = 0;
    delegate.checkPainter = [&checks](QPainter *, const QStyleOptionViewItem &, const QRect &, Qt::CheckState) { ++checks; };
    delegate.decorationPainter = [&decorations](QPainter *, const QStyleOptionViewItem &, const QRect &, const QPixmap &) {
        ++decorations;
    };
    delegate.displayPainter = [&displays](QPainter *, const QStyleOptionViewItem &, const QRect &, const QString &) { ++displays; };
    delegate.focusPainter = [&focuses](QPainter *, const QStyleOptionViewItem &, const QRect &) { ++focuses; };
    QPixmap icon(16, 16);
    icon.fill(Qt::yellow);
    m.model.item(3)->setIcon(QIcon(icon));
    const QImage img = render(delegate, option(QStyle::State_Enabled | QStyle::State_HasFocus), m.at(3));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(decorations, 1);
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(focuses, 1);
    EXPECT_EQ(delegatetest::firstColumn(img, delegatetest::greenish), -1); // no text drawn

    delegate.painter = [](QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &) { p->fillRect(o.rect, Qt::magenta); };
    delegate.optionAdjuster = [](QStyleOptionViewItem &o) { o.rect = QRect(0, 0, 50, 28); };
    const QImage replaced = render(delegate, option(), m.at(0));
    EXPECT_EQ(replaced.pixelColor(25, 14), QColor(Qt::magenta));
    EXPECT_EQ(replaced.pixelColor(100, 14), QColor(Qt::black));
    EXPECT_EQ(displays, 1);
}

TEST(ItemDelegate, EditingCallbacksRunFirstAndCanSkipTheStandardStep)
{
    delegatetest::Model m;
    ZItemDelegate delegate;
    QWidget parent;
    int factoryCalls = 0;
    delegate.editorFactory = [&](QWidget *p, const QStyleOptionViewItem &o, const QModelIndex &i) -> QWidget * {
        ++factoryCalls;
        if (i.row() == 1)
            return new QSpinBox(p);
        return ZItemDelegate::standardEditorFactory(&delegate)(p, o, i);
    };
    std::unique_ptr<QWidget> spin(delegate.createEditor(&parent, option(), m.at(1)));
    std::unique_ptr<QWidget> line(delegate.createEditor(&parent, option(), m.at(0)));
    EXPECT_TRUE(qobject_cast<QSpinBox *>(spin.get()));
    EXPECT_TRUE(qobject_cast<QLineEdit *>(line.get()));
    EXPECT_EQ(factoryCalls, 2);

    bool allow = false;
    delegate.modelDataSetter = [&allow](QWidget *, QAbstractItemModel *, const QModelIndex &) { return allow; };
    static_cast<QLineEdit *>(line.get())->setText(QStringLiteral("new"));
    delegate.setModelData(line.get(), &m.model, m.at(0));
    EXPECT_EQ(m.at(0).data().toString(), QStringLiteral("Row 0"));
    allow = true;
    delegate.setModelData(line.get(), &m.model, m.at(0));
    EXPECT_EQ(m.at(0).data().toString(), QStringLiteral("new"));

    line->setGeometry(1, 2, 30, 24);
    delegate.editorGeometrySetter = [](QWidget *, const QStyleOptionViewItem &, const QModelIndex &) { return false; };
    delegate.updateEditorGeometry(line.get(), option(), m.at(0));
    EXPECT_EQ(line->geometry(), QRect(1, 2, 30, 24));
    delegate.editorGeometrySetter = [](QWidget *, const QStyleOptionViewItem &, const QModelIndex &) { return true; };
    delegate.updateEditorGeometry(line.get(), option(), m.at(0));
    EXPECT_NE(line->geometry(), QRect(1, 2, 30, 24));
}
