// The mark an editor keeps on the project it has open, so that a second
// editor opening it can say so: a small file beside the project (X.~LK)
// that the editor holds open and the system deletes when the editor ends,
// however it ends. It is a file of its own, so the save's renames of the
// project's pair and the recovery never meet it.
#pragma once

#include <cstdint>

enum class ProjectMark {
    Taken,          // this editor marks the project (or already did)
    HeldElsewhere,  // another running editor marks it: nothing was taken
    NotTaken,       // no mark could be made (a read-only folder, a foreign file under its name)
};

// Marks project (long and full) as open here, after releasing any earlier mark.
ProjectMark markProject(const char* project, uint16_t extensionOffset);
// The mark goes (New, or an open of another project).
void releaseProjectMark();
// Whether a running editor other than this one marks project now.
bool markedElsewhere(const char* project, uint16_t extensionOffset);
