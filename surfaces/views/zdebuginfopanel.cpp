#include "surfaces/views/zdebuginfopanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "engine/core/izorvanemedia.h"
#include "engine/core/izorvaneplaylist.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/ivideoplayercom.h"
#include "surfaces/views/zdebuginfowidget.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zshowengine.h"
#include "base/core/iengineaccess.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zdebuginfopanel {
const char kCountStyle[] = "font: 75 12pt \"Microsoft YaHei UI\";color:%1;";

QLabel *countLabel(QWidget *parent, const char *name, const QString &text, const char *colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QString::fromLatin1(kCountStyle).arg(QLatin1String(colour)));
    return label;
}

// An engine string as text; the engine's copy is freed.
QString takeEngineText(BSTR text)
{
    if (!text)
        return QString();
    const QString copy = QString::fromUtf16(text);
    engineAccess()->freeString(text);
    return copy;
}

QString renderStatus()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    BSTR text = nullptr;
    if (!engine || engine->GetRenderStatus(&text) != 0)
        return QString();
    return takeEngineText(text);
}

// The key of a registered playback object: its media interface
const void *keyOf(IZorvaneRenderObject *object)
{
    return dynamic_cast<IZorvaneMedia *>(object);
}
} // namespace zdebuginfopanel

ZDebugInfoPanel::ZDebugInfoPanel(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    buildForm();
    m_globalBox = new ZDebugInfoWidget(m_ui->scrollArea->widget());
    m_globalBox->setTitle(tr("全局信息"));
    m_globalBox->setDataFunction(&zdebuginfopanel::renderStatus);
    m_globalBox->startRefresh();
    m_ui->strip->addWidget(m_globalBox);
    m_ui->stackedWidget->setCurrentWidget(m_ui->page_corelist);
    for (int id : {ZMsg::FileListChanged, ZMsg::FileDeleted, ZMsg::CoreRegistered, ZMsg::CoreUnregistered})
        ZMsgEngine::instance()->subscribe(this, id);
}

ZDebugInfoPanel::~ZDebugInfoPanel()
{
    clearWidgets();
    ZMsgEngine::instance()->removeReceiver(this);
    delete m_ui;
}

void ZDebugInfoPanel::buildForm()
{
    Ui &ui = *m_ui;
    setObjectName(QStringLiteral("ZDebugInfoPanel"));
    resize(1070, 776);
    setStyleSheet(QStringLiteral("QScrollBar::handle:horizontal{background:rgb(66, 66, 66);border:none;min-width:30px;min-height:10px;}"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(1);
    auto *frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setStyleSheet(QStringLiteral("QFrame#frame_2{background:rgb(66, 66, 66);}"));
    outer->addWidget(frame2);
    auto *column = new QVBoxLayout(frame2);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    auto *counts = new QFrame(frame2);
    counts->setObjectName(QStringLiteral("frame"));
    counts->setFixedHeight(30);
    counts->setStyleSheet(QStringLiteral("QFrame#frame{background:rgb(83, 83, 83);}"));
    auto *countRow = new QHBoxLayout(counts);
    countRow->setContentsMargins(2, 0, 0, 0);
    countRow->setSpacing(6);
    ui.lbCoreCountName = zdebuginfopanel::countLabel(counts, "lbCoreCountName", tr("内核文件个数:"), "white");
    ui.lbCoreCount = zdebuginfopanel::countLabel(counts, "lbCoreCount", QStringLiteral("00"), "red");
    ui.lbFileCountName = zdebuginfopanel::countLabel(counts, "lbFileCountName", tr("界面文件个数:"), "white");
    ui.lbFileCount = zdebuginfopanel::countLabel(counts, "lbFileCount", QStringLiteral("00"), "green");
    for (QLabel *label : {ui.lbCoreCountName, ui.lbCoreCount, ui.lbFileCountName, ui.lbFileCount})
        countRow->addWidget(label);
    countRow->addStretch();
    column->addWidget(counts);

    ui.stackedWidget = new QStackedWidget(frame2);
    ui.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    ui.page_corelist = new QWidget;
    ui.page_corelist->setObjectName(QStringLiteral("page_corelist"));
    auto *pageLayout = new QVBoxLayout(ui.page_corelist);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    ui.scrollArea = new QScrollArea(ui.page_corelist);
    ui.scrollArea->setObjectName(QStringLiteral("scrollArea"));
    ui.scrollArea->setFrameShape(QFrame::NoFrame);
    ui.scrollArea->setWidgetResizable(true);
    ui.scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;}QScrollBar::handle:horizontal{background:rgb(189, 189, 189);}"));
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *outerStrip = new QHBoxLayout(contents);
    outerStrip->setSpacing(6);
    ui.strip = new QHBoxLayout;
    ui.strip->setSpacing(6);
    outerStrip->addLayout(ui.strip);
    ui.scrollArea->setWidget(contents);
    pageLayout->addWidget(ui.scrollArea);
    ui.stackedWidget->addWidget(ui.page_corelist);
    column->addWidget(ui.stackedWidget);
}

ZDebugInfoWidget *ZDebugInfoPanel::widgetFor(const void *object)
{
    if (!object)
        return nullptr;
    ZDebugInfoWidget *box = m_boxes.value(object);
    if (!box) {
        box = new ZDebugInfoWidget(m_ui->scrollArea->widget());
        m_boxes.insert(object, box);
        box->setDataFunction([object] { return objectInfoText(object); });
        m_ui->strip->addWidget(box);
        if (ZMediaManager *media = ZMediaManager::instance()) {
            if (const std::shared_ptr<ZMediaItemBase> item = media->itemOfCore(object))
                box->setTitle(item->name());
        }
    }
    box->startRefresh();
    return box;
}

void ZDebugInfoPanel::dropBox(const void *object)
{
    ZDebugInfoWidget *box = m_boxes.take(object);
    if (!box)
        return;
    box->stopRefresh();
    m_ui->strip->removeWidget(box);
    delete box;
}

void ZDebugInfoPanel::refreshAll()
{
    const QList<const void *> objects = ZMediaManager::instance()->registeredCores();
    QMap<const void *, ZDebugInfoWidget *> stale = m_boxes;
    for (const void *object : objects) {
        widgetFor(object);
        stale.remove(object);
    }
    for (auto it = stale.cbegin(); it != stale.cend(); ++it)
        dropBox(it.key());
    updateCoreCount();
    updateFileCount();
}

QString ZDebugInfoPanel::objectInfoText(const void *object)
{
    if (!object || !ZMediaManager::instance()->registeredCores().contains(object))
        return QString();
    auto *media = static_cast<IZorvaneMedia *>(const_cast<void *>(object));
    if (auto *playlist = dynamic_cast<IZorvanePlaylist *>(media)) {
        int32_t key = -1;
        IZorvaneFile *entry = nullptr;
        if (playlist->GetCurrentFileKey(&key) != 0 || key < 0 || playlist->GetFile(key, &entry) != 0 || !entry)
            return QString();
        media = entry;
    }
    BSTR text = nullptr;
    if (media->GetStatusText(&text) != 0)
        return QString();
    return zdebuginfopanel::takeEngineText(text);
}

void ZDebugInfoPanel::updateCoreCount()
{
    m_ui->lbCoreCount->setText(QString::number(ZMediaManager::instance()->registeredCores().size()));
}

void ZDebugInfoPanel::updateFileCount()
{
    m_ui->lbFileCount->setText(QString::number(ZProgramManager::instance()->totalFileCount()));
}

void ZDebugInfoPanel::clearWidgets()
{
    while (QLayoutItem *item = m_ui->strip->takeAt(0))
        delete item;
    qDeleteAll(m_boxes);
    m_boxes.clear();
}

void ZDebugInfoPanel::showEvent(QShowEvent *event)
{
    refreshAll();
    QWidget::showEvent(event);
}

void ZDebugInfoPanel::hideEvent(QHideEvent *event)
{
    for (ZDebugInfoWidget *box : qAsConst(m_boxes))
        box->stopRefresh();
    QWidget::hideEvent(event);
}

void ZDebugInfoPanel::closeEvent(QCloseEvent *event)
{
    clearWidgets();
    QWidget::closeEvent(event);
}

void ZDebugInfoPanel::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::FileListChanged:
    case ZMsg::FileDeleted:
        updateFileCount();
        break;
    case ZMsg::CoreRegistered:
        if (const void *object = zdebuginfopanel::keyOf(zmsg::read<ZMsg::CoreRegistered>(event))) {
            widgetFor(object);
            updateCoreCount();
        }
        break;
    case ZMsg::CoreUnregistered:
        if (const void *object = zdebuginfopanel::keyOf(zmsg::read<ZMsg::CoreUnregistered>(event))) {
            dropBox(object);
            updateCoreCount();
        }
        break;
    default:
        QWidget::customEvent(event);
    }
}
