#include "screeneditfixture.h"

#include <dlfcn.h>
#include <vector>

#include "engine/core/ireelboxtesthooks.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "base/core/zcommandaction.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/stage/zmonitorcommands.h"
#include "surfaces/views/zmonitoreditwidget.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"

namespace screenedittest {

namespace {

// Reads the arguments of a command pack.
class ArgsReader : public ZCMD::ZCommandAction
{
public:
    explicit ArgsReader(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}
    int type() const override { return 0; }
    void redo() override {}
    using ZCMD::ZCommandAction::readArg;
    using ZCMD::ZCommandAction::readListArg;
};

} // namespace

CommandTrace::CommandTrace(std::initializer_list<int> types)
    : m_types(types), m_made([this](const ZCMD::ZCommandPtr &made) {
          if (made && m_types.contains(made->type())) {
              ArgsReader reader(made->pack());
              TracedCommand command{made->type(), reader.readArg(0).toString(), {}, made};
              for (const QVariant &value : reader.readListArg(0))
                  command.list << value.toString();
              commands << command;
          }
          return made;
      })
{
}

QList<int> CommandTrace::types() const
{
    QList<int> types;
    for (const TracedCommand &command : commands)
        types << command.type;
    return types;
}

void acceptNextModal(QString *title)
{
    onModal([title](QDialog *dialog) {
        auto *frame = dialog->findChild<ZFrameDialog *>();
        if (title)
            *title = frame ? frame->windowTitle() : dialog->windowTitle();
        QAbstractButton *ok = frame ? frame->button(ZFrameDialog::Ok) : nullptr;
        if (ok)
            ok->click();
        else
            dialog->accept();
    });
}

PointRect box(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

st_MonitorEditItem *itemNamed(const ZMonitorEditWidget &editor, const QString &name)
{
    for (const auto &item : editor.items()) {
        if (item->info.name == name && item->state != 2)
            return item.get();
    }
    return nullptr;
}

QRectF boxOf(const PointRect &rect)
{
    return pointRectToRectF(rect);
}

void ScreenEdit::SetUpTestSuite()
{
    // No picture is checked here: a null renderer and engine sleeps that return at once keep
    // the many waits for the render thread short.
    startEngine(true);
}

void ScreenEdit::startEngine(bool nullRenderer)
{
    void *library = dlopen(REELBOX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using HooksFunc = IReelboxTestHooks *(*)();
    auto hooks = reinterpret_cast<HooksFunc>(dlsym(library, "ReelboxTestHooks"));
    ASSERT_NE(hooks, nullptr);
    if (nullRenderer)
        hooks()->UseNullRenderer(1);
    hooks()->UseManualClock(1700000000000LL);
    s_hooks = hooks();
    s_loader = new ZVideoPlayerLoader(QStringLiteral(REELBOX_LIBRARY));
    ASSERT_NE(s_loader->engine(), nullptr);
    IZorvaneRenderTarget *probe = nullptr;
    for (int attempt = 0; attempt < 10 && s_loader->engine()->CreateRenderTarget(&probe) < 0; ++attempt)
        s_loader->engine()->SetAdapter(0);
    ASSERT_NE(probe, nullptr) << "the engine runs";
    s_loader->engine()->RemoveRenderTarget(probe);
    probe->Release();
}

QImage ScreenEdit::shownPicture(ZRenderEditWidget *canvas)
{
    ZRenderWindow *window = canvas ? canvas->renderWindow() : nullptr;
    auto *target = window ? static_cast<IZorvaneRenderTarget *>(window->coreObject()) : nullptr;
    if (!target || !s_hooks)
        return QImage();
    const int capacity = 4096 * 2160 * 4;
    std::vector<uint8_t> bytes(size_t(capacity), 0);
    int32_t w = 0;
    int32_t h = 0;
    if (!s_hooks->ReadTargetPixels(target, bytes.data(), capacity, &w, &h) || w <= 0 || h <= 0)
        return QImage();
    // BGRA rows, top first: ARGB32 on a little-endian machine
    return QImage(bytes.data(), w, h, w * 4, QImage::Format_ARGB32).copy();
}

bool isNear(QRgb pixel, QRgb colour)
{
    return qAbs(qRed(pixel) - qRed(colour)) <= 8 && qAbs(qGreen(pixel) - qGreen(colour)) <= 8
        && qAbs(qBlue(pixel) - qBlue(colour)) <= 8;
}

int countNear(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += isNear(image.pixel(x, y), colour) ? 1 : 0;
    }
    return count;
}

void ScreenEdit::TearDownTestSuite()
{
    ZShowEngine::setPlayer(nullptr);
    delete s_loader;
    s_loader = nullptr;
    if (s_hooks) {
        s_hooks->UseRealClock();
        s_hooks->UseDefaultRenderer();
    }
}

void ScreenEdit::SetUp()
{
    ASSERT_NE(s_loader, nullptr);
    ZShowEngine::setPlayer(s_loader->engine());
    manager = MonitorManagerGetter();
    st_DisplayOutputStru first;
    first.right = 1920;
    first.bottom = 1080;
    first.deviceText = QStringLiteral("EDID-A");
    st_DisplayOutputStru second;
    second.left = 1920;
    second.right = 1920 + 1280;
    second.bottom = 720;
    second.deviceText = QStringLiteral("EDID-B");
    container.outputs = {first, second};
    manager->setMonitorSet(&container);
}

void ScreenEdit::TearDown()
{
    closeEditor();
    manager->clearAll();
    manager->setMonitorSet(nullptr);
    while (manager->holdCount() > 0)
        manager->releaseRefresh();
    QCoreApplication::sendPostedEvents();
}

ZMonitorEditWidget *ScreenEdit::openEditor()
{
    editor = std::make_unique<ZMonitorEditWidget>();
    editor->resize(1322, 619);
    editor->show();
    QCoreApplication::processEvents();
    return editor.get();
}

void ScreenEdit::closeEditor()
{
    editor.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ZMonitorItem *ScreenEdit::addOutput(const QString &name, double x, double y, double w, double h, int port)
{
    st_MonitorInfoStru record;
    record.name = name;
    record.width = float(w);
    record.height = float(h);
    record.iBindPort = port;
    record.posInSrceenMangeDlg = box(x, y, w, h);
    record.position = record.posInSrceenMangeDlg;
    const QString guid = ZSafeObjectRegistry::createGuid();
    record.guid = guid;
    return ZMonitorCommands::runAddMonitorCommand(guid, record, 0).value<ZMonitorItem *>();
}

ZMonitorItem *ScreenEdit::addScreen(const QString &name, double x, double y, double w, double h)
{
    st_MonitorInfoStru record;
    record.name = name;
    record.width = float(w);
    record.height = float(h);
    record.transform = 0;
    record.posInSrceenMangeDlg = box(x, y, w, h);
    record.position = record.posInSrceenMangeDlg;
    const QString guid = ZSafeObjectRegistry::createGuid();
    record.guid = guid;
    return ZMonitorCommands::runAddScreenCommand(guid, record).value<ZMonitorItem *>();
}

} // namespace screenedittest
