#pragma once

#include <QMap>
#include <QObject>
#include <QVector>

#include "model/stage/st_displayoutputstru.h"
#include "model/project/document/st_templateinfostru.h"
#include "base/core/zinstance.h"

// The table of project templates: two built-in ones and the "<name>.temp" files of the template
// folder. Main thread only.
class ZV_EXPORT ZTemplateManager : public QObject, public Instance<ZTemplateManager>
{
    Q_OBJECT
    friend class Instance<ZTemplateManager>;

public:
    // The application data path followed by "/template/".
    static QString templateFolderPath();

    // Stores the open project's output layout under the name (replacing a template of that name)
    // and emits newTemplateSignal; false, with nothing changed, when the file cannot be written.
    bool saveTemplate(const QString &name);
    // Deletes the template's file and entry and emits deleteTemplateSignal; unknown names do nothing.
    void deleteTemplate(const QString &name);
    // The template of the name, or an empty record; the built-in three screens laid out on the
    // outputs detected now.
    st_TemplateInfoStru templateInfo(const QString &name) const;
    bool contains(const QString &name) const { return m_templates.contains(name); }
    // The name is one of the two built-in templates.
    static bool isBuiltIn(const QString &name);
    // More than nine templates, the built-ins included.
    bool isFull() const { return m_templates.size() > 9; }
    // "模板" followed by the first number whose name is free.
    QString uniqueName() const;
    QList<st_TemplateInfoStru> templates() const { return m_templates.values(); }

    // Rebuilds the table: the built-ins, then every template file of the folder.
    void loadTemplates();

    static QString blankName();
    static QString threeScreensName();
    // The three-screens layout for these outputs of the machine: one monitor on output 1 (its own
    // place when there is one), three screens over it.
    static ZDataPack threeScreensLayout(const QVector<st_DisplayOutputStru> &outputs);
    // The monitor manager's display outputs; none without its container.
    static QVector<st_DisplayOutputStru> detectedOutputs();

signals:
    void newTemplateSignal(QString name);
    void deleteTemplateSignal(QString name);

private:
    ZTemplateManager();
    void addBuiltInTemplates();

    QMap<QString, st_TemplateInfoStru> m_templates;
};
