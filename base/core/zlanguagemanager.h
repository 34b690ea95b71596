#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include "base/core/zinstance.h"

class QCoreApplication;
class QTranslator;

// The user-interface language and the paths of everything that exists once per language.
class ZV_EXPORT ZLanguageManager : public QObject, public Instance<ZLanguageManager>
{
    Q_OBJECT
    friend class Instance<ZLanguageManager>;

public:
    void setLanguage(const QString &language);
    QString language() const;

    // Toolkit, widgets, program, application library, widget library; in that order.
    QStringList translationFiles() const;
    // Base name of the toolkit's own translation: "qt_zh_CN" for "zh_cn", "qt_en" when no
    // language is set, else "qt_" and the language.
    QString toolkitTranslationName() const;
    // Loads one translator per translation file and installs it in the application (its parent).
    // The toolkit's own texts come from Qt's translation folder when the installation has none.
    QList<QTranslator *> installTranslators(QCoreApplication *application) const;
    QString logoPath() const;
    QString aboutImagePath() const;
    QString manualPath() const;
    QString hotkeyPath() const;
    QString demoFolder() const;
    QString commonDemoFolder() const;

private:
    ZLanguageManager();
    QString languageFolder() const;

    QString m_language;
};

// Folder of the project templates, independent of the language.
ZV_EXPORT QString templateFolderPath();
