#pragma once

// The pre-plans' part of the project's init (model/project/zmodelprojectinit.h): installs the
// pre-plan library the media library asks for.
void installPrePlanLibraryPart();
