#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "base/core/zdatapack.h"
#include "base/core/zinstance.h"
#include "base/core/zmessageids.h"
#include "model/project/document/zprojectdata.h"

// Opens project files of the formats "2.3" to "3.9" and brings their tree to the current format
// in memory, one registered step after the other. Main thread only.
class ZV_EXPORT ZProjectUpgrade : public QObject, public Instance<ZProjectUpgrade>
{
    Q_OBJECT
    friend class Instance<ZProjectUpgrade>;

public:
    struct Step
    {
        QString version;
        QString description;
        std::function<bool(ZDataPack)> accepts;
        std::function<bool(const QString &)> loadImages;
        std::function<void()> apply;
    };

    // A refused file is announced synchronously: ZMsg::ProjectTooNew when it is too new,
    // ZMsg::ProjectTooOld for every other refusal (too old, unreadable, damaged).

    // The tree and pictures of the file in the current format; null when the file cannot be used
    // (the user has been told why).
    std::shared_ptr<ZProjectData> readAndUpgrade(const QString &path);
    // "3.9": the format every file is written in.
    QString latestVersion() const;
    const Step &latestStep() const { return m_steps.last(); }
    const QList<Step> &steps() const { return m_steps; }
    std::shared_ptr<ZProjectData> workingData() const { return m_working; }

private:
    ZProjectUpgrade();
    void addStep(const QString &version, const QString &description, int children,
                 const std::function<bool(const QString &)> &loader, const std::function<void()> &apply);
    // Tells the operator why the file at path is refused (text, then the path; none for an empty
    // text), logs it and sends the message Id at once: ZMsg::ProjectTooNew for a file of a later
    // format, ZMsg::ProjectTooOld for every other refusal, so that whoever waits for the open hears
    // each one.
    template <int Id>
    std::shared_ptr<ZProjectData> refuse(const QString &path, const QString &text);
    void tellRefusal(const QString &path, const QString &text);

    // Picture stores of the formats.
    bool loadHashedDataFile(const QString &path);
    bool loadDataFile(const QString &path);
    bool loadThumbnailFolder(const QString &path);
    void readDataFile(const QString &file);

    // The changes of the steps (named by the format they produce).
    void preplanThumbnailsFromFiles();
    void wrapPreplanPrograms();
    void guidPerLayer();
    void monitorLayout();
    void videoRecordChild();
    void programsBecomePreplans();
    void captureCardPaths();
    void webPageSettings();
    void canvasBecomesStage();
    void timeCodeAndAudio();
    void screenTransform();
    void nullGuidsAndFades();
    void subtitleDisplayMode();

    QList<Step> m_steps;
    std::shared_ptr<ZProjectData> m_working;
};
