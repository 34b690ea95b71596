#pragma once

#include <QMap>
#include <QObject>
#include <atomic>

#include "zdatapack.h"
#include "zinstance.h"

// The project document and its life cycle.
class ZV_EXPORT ZProjectManager : public QObject, public Instance<ZProjectManager>
{
    Q_OBJECT
    friend class Instance<ZProjectManager>;

public:
    enum ProjectState { NoProject = 0, Opening = 1, Opened = 2, Closing = 3 };

    // True while the open project is being opened or closed; read from any thread.
    bool isProjectBusy() const;
    // Closes the open project (asking first when ask is set); true when no project is left open.
    bool closeProject(bool ask);
    // Writes the open project to its file; false when nothing was written (no project open, or
    // no document writer for the whole show yet: always false for now).
    bool saveProject();

    // A fresh "Project" pack of the open project; an empty pack when none is open. For now it
    // carries the "MonitorLayout" child alone.
    ZDataPack projectPack() const;

    int projectState() const { return m_state.load(); }
    void setProjectState(int state) { m_state.store(state); }

    // True for a GUID in its text form, with or without braces; such a text is safe as a folder name.
    static bool isProjectGuid(const QString &text);
    // The data folder of a kept project: the application data path, "/Project/", the GUID;
    // created when missing. Empty (and nothing created) for a text that is no GUID.
    static QString dataFolderFor(const QString &guid);
    // The attributes of the file's first element, name to text; empty when the file cannot be
    // opened or holds no element.
    static QMap<QString, QString> readRootAttributes(const QString &path);
    // The whole project file as a pack, exported paths made absolute; an empty pack when the file
    // cannot be opened or read.
    static ZDataPack readProjectFile(const QString &path);
    // Deletes a kept project ("project_type" 0): the file, then its GUID's data folder (only the
    // file when "guid" is no GUID). Other types and missing files: nothing.
    static void deleteProjectFiles(const QString &path);

private:
    ZProjectManager();

    std::atomic<int> m_state{NoProject};
};
