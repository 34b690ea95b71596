#pragma once

#include "model/show/zprogramfileitembase.h"

namespace zvtest {

// A test arranges a file's record by hand, as a stored show or a peer's pack would hand it over;
// the product changes it through the file item's setters and named steps only.
inline st_ProgramFileInfoStru *changeRecord(const ZProgramFileItemBase *file)
{
    return const_cast<st_ProgramFileInfoStru *>(file->fileInfo());
}

inline st_ProgramFileInfoStru *changeRecord(const ZProgramFileItemBase &file)
{
    return const_cast<st_ProgramFileInfoStru *>(file.fileInfo());
}

} // namespace zvtest
