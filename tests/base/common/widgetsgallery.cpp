// Renders a gallery of the common widgets into a PNG: widgets_gallery OUTPUT.png
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdio>

#include "base/common/inspect/qspybutton.h"
#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "base/common/widgets/zdragline.h"
#include "base/common/widgets/zgradientcolorbar.h"
#include "base/common/widgets/zgradientcreator.h"
#include "base/common/widgets/zheaderviewer.h"
#include "base/common/widgets/zimageviewer.h"
#include "base/common/widgets/zitemdelegate.h"
#include "base/common/widgets/zlabeleditor.h"
#include "base/common/widgets/zlistitemdragline.h"
#include "base/common/widgets/zmenu.h"
#include "base/common/widgets/zsimplebuttongroup.h"
#include "base/common/widgets/ztablewidget.h"
#include "zvtestenv.h"

namespace {

// The floating panel that drag lines draw their copy on.
class ZFreeLayoutItem : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

QGroupBox *box(const QString &title, QWidget *content)
{
    auto *group = new QGroupBox(title);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

QImage samplePicture()
{
    QImage img(640, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor("#1c3f75"));
    sky.setColorAt(1, QColor("#e3915b"));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#ffd36b"));
    p.drawEllipse(QPoint(470, 150), 60, 60);
    p.setBrush(QColor("#23262b"));
    p.drawRect(60, 250, 520, 150);
    p.setBrush(QColor("#3c3d41"));
    for (int i = 0; i < 6; ++i)
        p.drawRect(90 + i * 85, 280, 50, 80);
    return img;
}

void send(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char **argv)
{
    zvtest::preparePrivateEnvironment();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor("#202124"));
    dark.setColor(QPalette::Base, QColor("#2a2a2b"));
    dark.setColor(QPalette::AlternateBase, QColor("#3c3d41"));
    dark.setColor(QPalette::Button, QColor("#3c3d41"));
    dark.setColor(QPalette::WindowText, QColor("#e6e6e6"));
    dark.setColor(QPalette::Text, QColor("#e6e6e6"));
    dark.setColor(QPalette::ButtonText, QColor("#e6e6e6"));
    dark.setColor(QPalette::Highlight, QColor("#223D5D"));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor("#7a7a7a"));
    QApplication::setPalette(dark);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Zorvane Vox widgets"));
    auto *grid = new QGridLayout(&window);

    // Gradient editor and level meters
    auto *gradientArea = new QWidget;
    auto *gradientLayout = new QGridLayout(gradientArea);
    auto *gradient = new ZGradientCreator;
    gradient->setGradientStops({{0.0, QColor("#1364c7")}, {0.45, QColor("#84e5db")}, {0.7, QColor(255, 200, 60, 200)}, {1.0, Qt::white}});
    gradient->setMinimumWidth(300);
    gradientLayout->addWidget(gradient, 0, 0, 1, 3);
    QList<ZGradientColorBar *> meters;
    for (int i = 0; i < 2; ++i) {
        auto *meter = new ZGradientColorBar;
        meter->setFixedSize(14, 90);
        meters << meter;
        gradientLayout->addWidget(meter, 1, meters.size() - 1);
    }
    gradientLayout->addWidget(new QLabel(QStringLiteral("ZGradientCreator / ZGradientColorBar")), 1, 2);
    grid->addWidget(box(QStringLiteral("Gradient editor and level meters"), gradientArea), 0, 0);

    // Picture viewer zoomed in, with its navigator
    auto *viewer = new ZImageViewer;
    viewer->setFixedSize(620, 380);
    viewer->setImage(samplePicture());
    grid->addWidget(box(QStringLiteral("ZImageViewer (zoomed, navigator)"), viewer), 0, 1, 2, 1);

    // Table with a painted header and the striped delegate
    auto *model = new QStandardItemModel(5, 3, &window);
    model->setHorizontalHeaderLabels({QStringLiteral("奖项"), QStringLiteral("名单"), QStringLiteral("数量")});
    const char *names[] = {"一等奖", "二等奖", "三等奖", "纪念奖", "特别奖"};
    for (int r = 0; r < 5; ++r) {
        model->setItem(r, 0, new QStandardItem(QString::fromUtf8(names[r])));
        model->setItem(r, 1, new QStandardItem(QStringLiteral("Person %1").arg(r + 1)));
        model->setItem(r, 2, new QStandardItem(QString::number((r + 1) * 3)));
    }
    auto *table = new ZTableWidget;
    table->setModel(model);
    auto *header = new ZHeaderViewer(Qt::Horizontal, table);
    header->setSectionPainter([](QPainter *p, const QRect &r, int logical) {
        p->fillRect(r, QColor("#1b2f47"));
        p->setPen(QColor("#84e5db"));
        p->drawText(r, Qt::AlignCenter, QStringList{QStringLiteral("奖项"), QStringLiteral("名单"), QStringLiteral("数量")}.value(logical));
        p->setPen(QColor("#3c3d41"));
        p->drawLine(r.topRight(), r.bottomRight());
    });
    table->setHorizontalHeader(header);
    table->verticalHeader()->hide();
    auto *delegate = ZItemDelegate::create(10);
    delegate->setParent(table);
    table->setItemDelegate(delegate);
    table->setShowGrid(false);
    table->setFixedHeight(150);
    table->setCurrentIndex(model->index(1, 1));
    table->selectRow(1);
    grid->addWidget(box(QStringLiteral("ZTableWidget + ZHeaderViewer + ZItemDelegate"), table), 1, 0);

    // A floating panel with drag lines, one being dragged
    auto *panel = new ZFreeLayoutItem;
    panel->setFixedSize(300, 150);
    panel->setAutoFillBackground(true);
    QPalette panelPalette = panel->palette();
    panelPalette.setColor(QPalette::Window, QColor("#2a2a2b"));
    panel->setPalette(panelPalette);
    auto *upper = new QLabel(QStringLiteral("Timeline area"), panel);
    upper->setGeometry(10, 10, 280, 50);
    auto *line = new ZHorizontalDragLine(panel);
    line->setGeometry(0, 66, 300, 4);
    line->setStyleSheet(QStringLiteral("background:#5a5d63"));
    line->setDeltaAdjuster([](int &d) { d = qBound(-40, d, 40); });
    auto *side = new ZDragLine(Qt::Vertical, panel);
    side->setGeometry(200, 72, 4, 78);
    side->setStyleSheet(QStringLiteral("background:#5a5d63"));
    grid->addWidget(box(QStringLiteral("ZDragLine (dragging) over ZMaskWidget"), panel), 2, 0);

    // Button group over an echo window, label editor, inspection button, striped list with drag line
    auto *echo = new QWidget;
    echo->setFixedSize(620, 150);
    echo->setAutoFillBackground(true);
    QPalette echoPalette = echo->palette();
    echoPalette.setColor(QPalette::Window, QColor("#101418"));
    echo->setPalette(echoPalette);
    auto *group = new ZSimpleButtonGroup(echo);
    for (const char *text : {"▶", "❚❚", "■"})
        group->addButton(new QPushButton(QString::fromUtf8(text)), QSize(40, 28));
    group->setGeometry(250, 122, 120, 28);
    auto *title = new QLabel(QString::fromUtf8("输出 1 (double click to rename)"), echo);
    title->setGeometry(10, 8, 250, 20);
    new ZLabelEditor(title, echo);
    auto *spy = new QSpyButton(echo);
    spy->setGeometry(555, 10, 50, 50);
    grid->addWidget(box(QStringLiteral("ZSimpleButtonGroup, ZLabelEditor, QSpyButton"), echo), 2, 1);

    auto *list = new QListWidget;
    list->setFixedHeight(150);
    list->installEventFilter(makeStripedBackgroundFilter(28, list));
    list->viewport()->setAutoFillBackground(false);
    list->viewport()->installEventFilter(makeStripedBackgroundFilter(28, list->viewport()));
    for (int i = 0; i < 3; ++i) {
        auto *item = new QListWidgetItem(list);
        auto *content = new QLabel(QStringLiteral("  Effect row %1 (drag the bottom edge)").arg(i + 1));
        content->setMinimumHeight(20);
        content->setMaximumHeight(80);
        item->setSizeHint(QSize(100, i == 1 ? 46 : 31));
        list->setItemWidget(item, new ZListItemDragLine(item, content, QColor("#84e5db"), 1, Qt::Vertical));
    }
    auto *menu = new ZMenu(QString::fromUtf8("复制#Ctrl+C-粘贴#Ctrl+V-separator-删除#Del-重命名"), nullptr);
    menu->setItemsEnabled(QString::fromUtf8("粘贴"), false);
    auto *menuShot = new QLabel;
    auto *listAndMenu = new QWidget;
    auto *lm = new QGridLayout(listAndMenu);
    lm->addWidget(list, 0, 0);
    lm->addWidget(menuShot, 0, 1);
    grid->addWidget(box(QStringLiteral("Striped background, ZListItemDragLine, ZMenu"), listAndMenu), 3, 0, 1, 2);

    window.show();
    QApplication::processEvents();

    // Bring the widgets into a telling state
    for (ZGradientColorBar *meter : meters)
        meter->start();
    meters[0]->setLevel(0.35f);
    meters[1]->setLevel(0.8f);
    QWheelEvent wheel(QPointF(230, 150), QPointF(viewer->mapToGlobal(QPoint(230, 150))), QPoint(), QPoint(0, 600),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer, &wheel);
    send(line, QEvent::MouseButtonPress, QPoint(150, 2), Qt::LeftButton);
    send(line, QEvent::MouseMove, QPoint(150, 30), Qt::LeftButton);
    send(line, QEvent::MouseMove, QPoint(150, 60), Qt::LeftButton); // clamped to 40
    menu->adjustSize();
    menuShot->setPixmap(menu->grab());
    QApplication::processEvents();

    const QPixmap shot = window.grab();
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not save %s\n", argv[1]);
        return 1;
    }
    send(line, QEvent::MouseButtonRelease, QPoint(150, 60), Qt::NoButton);
    delete menu;
    std::printf("%s %dx%d\n", argv[1], shot.width(), shot.height());
    return 0;
}

#include "widgetsgallery.moc"
