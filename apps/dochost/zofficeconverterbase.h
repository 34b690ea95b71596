#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

class QTimer;

// The document work of one Open: a converter opens the document and writes its pages into the
// cache (modes 0 to 2) or runs a captured slide show (mode 3). What every converter shares: the
// reports that reach the library through the client (its Qt parent, a DocHost), the quit actions
// that undo what a conversion set up, and the hang guard. Main thread unless said otherwise.
class ZOfficeConverterBase : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    ZOfficeConverterBase(const QString &filePath, const QString &outputPath, QObject *parent = nullptr);
    ~ZOfficeConverterBase() override;

    // A command of the library (Previous 2, Next 3, SetPage 4, Start 6, Stop 7, ChangeSize 8,
    // PlayPause 15) with its argument; nothing here.
    virtual void onMessage(int type, const QVariant &argument);
    // The conversion, run once; true when it succeeded (it has reported success then).
    virtual bool convert() = 0;
    // Runs the quit actions, newest first, then logs "Quit done". Called once at the end.
    void quit();
    // Asks the application's event loop to end.
    void exitApplication();

    QString filePath() const { return m_filePath; }
    QString outputPath() const { return m_outputPath; }

    // The four reports; main or client thread. Status 0 with the text, 1 with the text, 3 with
    // the page number, 7 with "1" or "0". Without a DocHost parent only the log entry is written.
    void reportSuccess(const QString &text);
    void reportFailure(const QString &text);
    void reportPageChanged(const QString &page);
    void reportPlayState(bool playing);

    // The action runs at quit before those added earlier.
    void addQuitAction(Action action);

    // Starts (on the client thread) a guard that, after ms without disarm, reports "卡死:" and
    // the step, runs onHang and ends the application; it fires once.
    void armHangGuard(const QString &step, Action onHang, int ms);
    // True when the guard has fired (the caller abandons its work); else the guard is dropped.
    bool disarmHangGuard();
    bool isHung() const { return m_hung.load(); }

    // The factory: the converter of the mode with the document and the Open argument, child of
    // parent; null for a mode that has no converter here.
    static ZOfficeConverterBase *createConverter(int mode, const QString &path, const QString &argument,
                                                 QObject *parent);
    // Whether the output path is the document's office cache: a folder or file named
    // "office_cache" (no link), or a file in such a folder. Converters write nowhere else.
    static bool isOfficeCache(const QString &outputPath);

private:
    void sendReport(int code, const QString &text);
    void onHangFired(const QString &step, const Action &onHang);

    const QString m_filePath;
    const QString m_outputPath;
    Action m_quitActions;
    // The guard's timer lives on the client thread and is touched only there.
    std::shared_ptr<QTimer *> m_hangTimer = std::make_shared<QTimer *>(nullptr);
    std::atomic<bool> m_hung{false};
};

// The settings of a captured slide show, "%1|%2|%3,%4,%5,%6": split at the commas first, then
// the first part at the bars; numbers that are not numbers read as 0.
struct ZCaptureArgument
{
    QString segmentKey;
    QString eventName;
    int startSlide = 0;
    int width = 0;
    int height = 0;
    bool alwaysHook = false;

    static ZCaptureArgument parse(const QString &argument);
};
