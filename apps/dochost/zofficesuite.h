#pragma once

#include <QString>
#include <atomic>
#include <functional>

// The office suite that turns documents into PDF: LibreOffice's soffice, run head-less once per
// conversion with a profile folder of its own per desktop, so that two DocHost processes on two
// desktops never share one. The profile runs no macros and updates no links. Main thread.
class ZOfficeSuite
{
public:
    enum Result {
        Converted,    // *pdf names the PDF
        NotInstalled, // no soffice on the PATH, or it could not be started
        NotOpened,    // soffice ran but made no PDF of the document
        TimedOut,     // soffice did not end in time and was ended
    };

    // The longest wait on one conversion, ms: under the library's 60 s from a player's start to
    // its first result, so that a slow document ends with the suite's own answer
    static constexpr int ConvertMs = 50000;

    // The profile lies in <profileRoot>/<desktop>.
    ZOfficeSuite(const QString &profileRoot, const QString &desktop);

    // The soffice program on the PATH; empty when there is none.
    static QString program();
    // Runs "soffice -env:UserInstallation=<profile> --headless --convert-to pdf --outdir <folder>
    // <document>" and waits at most timeoutMs for it; started gets soffice's process id once it runs.
    Result convertToPdf(const QString &document, const QString &folder, QString *pdf, int timeoutMs = ConvertMs,
                        const std::function<void(qint64)> &started = {});
    // The same with "--convert-to <filter>"; *made names the first "*.<suffix>" file of the folder.
    Result convertTo(const QString &document, const QString &folder, const QString &filter, const QString &suffix,
                     QString *made, int timeoutMs = ConvertMs, const std::function<void(qint64)> &started = {});
    // The running soffice's process id; 0 while none runs. Any thread.
    qint64 processId() const { return m_pid.load(); }
    // The profile folder and its URL.
    QString profileFolder() const { return m_profile; }
    QString profileUrl() const;
    // Writes the profile's settings against macros and link updates when they are missing.
    bool prepareProfile() const;

private:
    QString m_profile;
    std::atomic<qint64> m_pid{0};
};
