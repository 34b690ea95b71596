#include "zofficeconverterbase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "dochost.h"
#include "zdochostlog.h"
#include "zexcelconverter.h"
#include "zpptcaptureconverter.h"
#include "zpptimageconverter.h"
#include "zwordconverter.h"

ZOfficeConverterBase::ZOfficeConverterBase(const QString &filePath, const QString &outputPath, QObject *parent)
    : QObject(parent), m_filePath(filePath), m_outputPath(outputPath)
{
}

ZOfficeConverterBase::~ZOfficeConverterBase()
{
    // The guard's timer belongs to the client thread; it goes there.
    if (DocHost *host = qobject_cast<DocHost *>(parent()))
        host->invokeOnClientThread([timer = m_hangTimer] {
            delete *timer;
            *timer = nullptr;
        });
}

void ZOfficeConverterBase::onMessage(int type, const QVariant &argument)
{
    Q_UNUSED(type)
    Q_UNUSED(argument)
}

void ZOfficeConverterBase::quit()
{
    if (m_quitActions) {
        const Action actions = std::move(m_quitActions);
        m_quitActions = nullptr;
        actions();
    }
    dochostlog::message("Quit done");
}

void ZOfficeConverterBase::exitApplication()
{
    QCoreApplication::quit();
}

void ZOfficeConverterBase::addQuitAction(Action action)
{
    if (!action)
        return;
    Action before = std::move(m_quitActions);
    m_quitActions = [action = std::move(action), before = std::move(before)] {
        action();
        if (before)
            before();
    };
}

void ZOfficeConverterBase::sendReport(int code, const QString &text)
{
    if (DocHost *host = qobject_cast<DocHost *>(parent()))
        host->sendStatus(code, text);
}

void ZOfficeConverterBase::reportSuccess(const QString &text)
{
    dochostlog::message("转换成功!");
    sendReport(0, text);
}

void ZOfficeConverterBase::reportFailure(const QString &text)
{
    dochostlog::message("转换失败: ", text);
    sendReport(1, text);
}

void ZOfficeConverterBase::reportPageChanged(const QString &page)
{
    dochostlog::text(QStringLiteral("页码变化:%1!").arg(page));
    sendReport(3, QString::number(page.toInt()));
}

void ZOfficeConverterBase::reportPlayState(bool playing)
{
    dochostlog::text(QStringLiteral("播放状态改变:%1!").arg(playing ? 1 : 0));
    sendReport(7, playing ? QStringLiteral("1") : QStringLiteral("0"));
}

void ZOfficeConverterBase::armHangGuard(const QString &step, Action onHang, int ms)
{
    dochostlog::text(step);
    auto *host = qobject_cast<DocHost *>(parent());
    if (!host)
        return;
    host->invokeOnClientThread([this, timer = m_hangTimer, step, onHang = std::move(onHang), ms] {
        delete *timer;
        *timer = new QTimer;
        (*timer)->setSingleShot(true);
        QObject::connect(*timer, &QTimer::timeout, *timer, [this, step, onHang] { onHangFired(step, onHang); },
                         Qt::DirectConnection);
        (*timer)->start(ms);
    });
}

void ZOfficeConverterBase::onHangFired(const QString &step, const Action &onHang)
{
    if (m_hung.exchange(true))
        return;
    reportFailure(QStringLiteral("卡死:") + step);
    if (onHang)
        onHang();
    QCoreApplication::quit();
}

bool ZOfficeConverterBase::disarmHangGuard()
{
    if (m_hung.load())
        return true;
    if (auto *host = qobject_cast<DocHost *>(parent()))
        host->invokeOnClientThread([timer = m_hangTimer] {
            delete *timer;
            *timer = nullptr;
        });
    return false;
}

bool ZOfficeConverterBase::isOfficeCache(const QString &outputPath)
{
    if (outputPath.isEmpty())
        return false;
    const QFileInfo target(outputPath);
    // The folder of page pictures, or the sheet record, which is the file "office_cache" itself.
    if (target.fileName() == QLatin1String("office_cache"))
        return !target.isSymLink();
    return target.absoluteDir().dirName() == QLatin1String("office_cache") && !target.isDir();
}

ZOfficeConverterBase *ZOfficeConverterBase::createConverter(int mode, const QString &path, const QString &argument,
                                                            QObject *parent)
{
    // One entry per mode: document, workbook, presentation pictures, live presentation
    switch (mode) {
    case 0:
        return new ZWordConverter(path, argument, parent);
    case 1:
        return new ZExcelConverter(path, argument, parent);
    case 2:
        return new ZPptImageConverter(path, argument, 0, 0, parent);
    case 3:
        return new ZPptCaptureConverter(path, argument, parent);
    default:
        return nullptr;
    }
}

ZCaptureArgument ZCaptureArgument::parse(const QString &argument)
{
    const QStringList commas = argument.split(QLatin1Char(','), Qt::KeepEmptyParts);
    const QStringList bars = commas.value(0).split(QLatin1Char('|'), Qt::KeepEmptyParts);
    ZCaptureArgument parsed;
    parsed.segmentKey = bars.value(0);
    parsed.eventName = bars.value(1);
    parsed.startSlide = bars.value(2).toInt();
    parsed.width = commas.value(1).toInt();
    parsed.height = commas.value(2).toInt();
    parsed.alwaysHook = commas.value(3).toInt() != 0;
    return parsed;
}
