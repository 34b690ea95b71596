#pragma once

#include <QApplication>

class QLocalServer;
class QTranslator;

// Sidekick's application object: also keeps a second instance from starting.
class ZApplication : public QApplication
{
    Q_OBJECT

public:
    ZApplication(int &argc, char **argv);

    // True when another instance answered the probe; otherwise this one now listens.
    bool isAlreadyRunning();
    // The guard's full socket name (under the user's runtime folder).
    static QString guardName();
    static constexpr int kProbeMs = 1000;

private:
    QLocalServer *server = nullptr;
};

// The interface language: the per-user store's "Language", else the configuration store's, else
// "zh_cn"; lower case.
QString sidekickLanguage();
// The translation file (relative to the program's folder) for the language.
QString sidekickTranslationFile(const QString &language);
// Loads and installs the language's translation; the toolkit's Chinese texts come from Qt's
// translation folder when the program's folder has none. Null when nothing could be loaded.
QTranslator *installSidekickTranslation(QCoreApplication *application, const QString &language);
