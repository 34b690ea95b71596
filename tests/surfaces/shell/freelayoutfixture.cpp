#include "freelayoutfixture.h"

#include <QTest>

#include "platform/zconfig/zconfiger.h"
#include "drivers/hosts/zsdnetwork.h"

namespace freelayouttest {

void onModal(std::function<void(ZFrameDialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *frame = qobject_cast<ZFrameDialog *>(modal);
        if (!frame)
            frame = modal->findChild<ZFrameDialog *>();
        if (!frame)
            return;
        timer->stop();
        timer->deleteLater();
        action(frame);
    });
    timer->start();
}

QString labelTexts(QWidget *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(QLatin1Char('|'));
}

void LayoutTest::SetUp()
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("WindowLayout"), QString());
    config->setConfigValue(QStringLiteral("ChangeLayout"), false);
    config->setConfigValue(QStringLiteral("RealMode"), false);
    config->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    ZSDNetwork::instance()->setClient(&client);
    ZSDNetwork::instance()->setRole(2);
}

void LayoutTest::TearDown()
{
    window.reset();
    ZSDNetwork::instance()->setClient(nullptr);
    ZSDNetwork::instance()->setRole(0);
    EXPECT_EQ(ZFreeLayoutWidget::instance(), nullptr);
}

void LayoutTest::makeLayout(int options, const QSize &size)
{
    window = std::make_unique<QWidget>();
    window->setGeometry(40, 40, size.width(), size.height());
    layout = new ZFreeLayoutWidget(options, window.get());
    layout->setMinimumSize(100, 100);
    layout->setGeometry(0, 0, size.width(), size.height());
    window->show();
    if (QTest::qWaitForWindowExposed(window.get()))
        window->activateWindow();
}

ZFreeLayoutItem *LayoutTest::addPanel(const QString &title, const QRectF &realTime, const QRectF &preEdit, bool visible)
{
    ZFreeLayoutItem *item =
        layout->addChild(title, new QWidget, ZFreeLayoutWidget::Placement(realTime, visible, false),
                         ZFreeLayoutWidget::Placement(preEdit, visible, false));
    item->setRelativeGeomerty(realTime);
    return item;
}

void writeRecord(QDataStream &stream, bool visible, bool locked, const QRectF &rect)
{
    stream << visible << locked << rect.x() << rect.y() << rect.width() << rect.height();
}

} // namespace freelayouttest
