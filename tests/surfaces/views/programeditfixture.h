#pragma once

// The program editing area on the real engine, shown, with the pre-edit stage current: programs
// opened on it, files placed on their first layer, screens added; and the helpers its tests share.

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <memory>
#include <type_traits>
#include "rectsengine.h"
#include "showfixture.h"
#include "testcontainer.h"
#include "actions/commands/cmdlock.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zproglistoncanvasdlg.h"
#include "surfaces/views/zpushbutton.h"
#include "model/stage/zstagemanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zconsttables.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "model/media/zmediagroup.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitoritem.h"
#include "model/rects/zrenderrectframe.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "surfaces/dialogs/settings/zupdatepreplanaskdlg.h"
#include "zvtestenv.h"

using namespace rectstest;

namespace programeditwidgettest {

// Texts of the message boxes shown while a call runs; each box is answered with Ok.
class Boxes : public QObject
{
public:
    Boxes()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            auto *box = qobject_cast<ZTipDlg *>(dialog);
            if (!box)
                box = dialog->findChild<ZTipDlg *>();
            // A content body's question is its label "label"
            auto *ask = box ? nullptr : dialog->findChild<ZUpdatePrePlanAskDlg *>();
            QLabel *question = ask ? ask->findChild<QLabel *>(QStringLiteral("label")) : nullptr;
            texts << (box ? box->text() : question ? question->text() : dialog->windowTitle());
            if (box && box->button(ZFrameDialog::Ok))
                box->button(ZFrameDialog::Ok)->click();
            else
                dialog->reject();
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// What the messages of one id carried, read in the id's form, in order.
template <int Id>
class Heard : public QObject
{
public:
    Heard() { ZMsgEngine::instance()->subscribe(this, Id); }
    ~Heard() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<zmsg::Payload<Id>> payloads;

protected:
    void customEvent(QEvent *event) override
    {
        const auto payload = zmsg::read<Id>(event);
        if constexpr (std::is_pointer_v<zmsg::ReadResult<Id>>) {
            if (payload)
                payloads << payload;
        } else if (payload) {
            payloads << *payload;
        }
    }
};

// A file pack of a media item at a place.
inline ZDataPack filePack(ZMediaItemBase *item, const PointRect &position)
{
    ZDataPack pack;
    pack.setName("file");
    pack.setValue("guid", ZSafeObjectRegistry::createGuid());
    pack.setValue("resourceid", item->guid());
    pack.setValue("name", item->name());
    pack.setValue("type", item->mediaType());
    pack.setValue("position", pointRectToString(position));
    return pack;
}

// Drag data of the media library: one format per item holding its id.
inline std::unique_ptr<QMimeData> dragData(const QList<QPair<QString, QString>> &formats)
{
    auto data = std::make_unique<QMimeData>();
    for (const auto &format : formats) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << format.second;
        data->setData(format.first, bytes);
    }
    return data;
}

class EditArea : public RectsEngine
{
protected:
    void SetUp() override
    {
        RectsEngine::SetUp();
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue("RealMode", true);
        config->setConfigValue("ShowFPS", false);
        config->setConfigValue("RT_Locked", false);
        config->setConfigValue("neverNotifyBatchMakePreplan", false);
        ZProgramManager::instance()->setContainer(&programs);
        ZMonitorManager::instance()->setMonitorSet(&monitors);
        area = std::make_unique<ZProgramEditWidget>();
        area->resize(1200, 800);
        area->show();
        whileStepping([this] { preedit = ZStageManager::instance()->createStage(ZStageIds::PreeditStage, "preedit"); });
        ZStageManager::instance()->setCurrentStage(preedit);
        area->changeStage(preedit);
        QCoreApplication::processEvents();
        picturePath = QDir(zvtest::privateRoot()).filePath("red.png");
        QImage red(64, 36, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(picturePath));
    }
    void TearDown() override
    {
        whileStepping([this] {
            if (preedit)
                preedit->setRenderCanvas(nullptr);
            programs.clear();
            area.reset();
            ZStageManager::instance()->setCurrentStage(nullptr);
            if (preedit)
                ZStageManager::instance()->removeStage(preedit);
        });
        ZMonitorManager::instance()->clearAll();
        ZMonitorManager::instance()->setMonitorSet(nullptr);
        ZMediaManager::instance()->clear();
        QCoreApplication::sendPostedEvents();
        ZProgramManager::instance()->setContainer(nullptr);
        RectsEngine::TearDown();
    }

    ZRenderEditWidget *view() const { return area->renderEditWidget(); }

    // Half a second of silence as 16-bit mono PCM at 48 kHz.
    QString silencePath() const
    {
        const QString path = QDir(zvtest::privateRoot()).filePath("silence.wav");
        if (QFile::exists(path))
            return path;
        const quint32 samples = 24000;
        QByteArray wav;
        QDataStream out(&wav, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        out << quint32(36 + samples * 2);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << quint32(48000) << quint32(96000) << quint16(2) << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(samples * 2);
        wav.append(QByteArray(int(samples * 2), '\0'));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(wav);
        return path;
    }

    ZMediaItemBase *makeMedia(int type, int width = 640, int height = 360, float aspect = 1.0f)
    {
        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = type;
        info->name = QStringLiteral("item%1").arg(++made);
        info->path = type == 2 ? silencePath() : picturePath;
        info->width = width;
        info->height = height;
        info->aspect = aspect;
        auto *item = new showtest::FixtureMedia(std::move(info));
        ZMediaManager::instance()->registerCreatedItem(item);
        return item;
    }

    // A program open on the pre-edit stage with one layer.
    ZProgramItem *openProgram()
    {
        const ZDataPack pack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), "program",
                                                             {ZSafeObjectRegistry::createGuid()});
        ZProgramItem *program = ZProgramManager::instance()->createProgram(pack);
        whileStepping([&] { program->open(preedit, true); });
        program->setCurrentLayer(program->getLayer(0));
        // The stage shows it as its current program
        preedit->setRenderCanvas(program->renderCanvas());
        return program;
    }

    // A file of a picture on a layer of the program (its first by default), shown in the view.
    ZProgramFileItemBase *placeFile(ZProgramItem *program, const PointRect &at, int type = 4, int layer = 0)
    {
        ZProgramFileItemBase *file = nullptr;
        whileStepping([&] {
            file = program->getLayer(layer)->createFileItem(filePack(makeMedia(type), at), nullptr, true);
        });
        // As the program container announces a new file (the launcher's, not built here)
        whileStepping([&] { zmsg::post<ZMsg::FileListChanged>(nullptr, file, false); });
        QCoreApplication::sendPostedEvents(area.get());
        return file;
    }

    // The view point of a canvas point.
    QPointF onView(double x, double y) const
    {
        const PointRect mapped = view()->mapCanvasToWidget(box(x, y, 0, 0));
        return QPointF(mapped.pt[0].x, mapped.pt[0].y);
    }

    // A drag entering the area at the point, as before every drop.
    void drag(const QMimeData *data, const QPoint &at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
    }

    ZMonitorItem *addScreen(const QString &name, const PointRect &position, bool screen = true)
    {
        st_MonitorInfoStru info;
        info.name = name;
        info.position = position;
        info.width = 320;
        info.height = 180;
        ZMonitorItem *item = screen ? ZMonitorManager::instance()->addScreen(info) : ZMonitorManager::instance()->addMonitor(info);
        // As the monitor container announces its items (the launcher's, not built here)
        whileStepping([&] { zmsg::post<ZMsg::MonitorItemAdded>(nullptr, item, false); });
        return item;
    }

    showtest::Container programs;
    stagetest::TestContainer monitors;
    std::unique_ptr<ZProgramEditWidget> area;
    ZStageItem *preedit = nullptr;
    QString picturePath;
    int made = 0;
};

} // namespace programeditwidgettest
