#pragma once

#include <QObject>
#include <QStringList>

#include "zinstance.h"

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
