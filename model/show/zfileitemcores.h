#pragma once

#include <QList>

class ZProgramFileItemBase;
struct PointRect;

// The engine object a file item holds: the other items sharing it, its preview mode, and its
// replacement by a fresh object of the same media. Main thread.
class ZFileItemCores
{
public:
    explicit ZFileItemCores(ZProgramFileItemBase &file) : m_file(file) {}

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
};
