#pragma once

#include <QList>

class ZProgramFileItemBase;
struct PointRect;
class ZFileItemShared;

// The engine object a file item holds: the other items sharing it, its preview mode, and its
// replacement by a fresh object of the same media. Main thread.
class ZFileItemCores
{
public:
    ZFileItemCores(ZProgramFileItemBase &file, ZFileItemShared &shared) : m_file(file), m_shared(shared) {}

    int previewModeFor(const PointRect &corners) const;
    int previewMode() const;
    void applyPreviewMode();
    void updatePreviewMode();
    QList<ZProgramFileItemBase *> fileUsersOfCore(bool includeSelf) const;
    bool isCoreShared(bool ignoreSameProgramClones) const;
    bool replaceNewCore(int previewMode);
    bool fadesInOnCut() const;

private:
    using File = ZProgramFileItemBase;
    ZProgramFileItemBase &m_file;
    ZFileItemShared &m_shared;
};
