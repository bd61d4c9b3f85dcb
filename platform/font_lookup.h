// How the system's font machinery finds a face for a script that only OpenType tables lay out.
// With FreeType (Linux) the toolkit opens and closes every installed face's file for each such
// script, a stall of about a tenth of a second a script, so the window chooses those fonts ahead
// of time; the system's own font service (Windows) answers from what it keeps open.
#pragma once

namespace platform {

// True where a lookup of a script's face opens each installed face anew.
bool FontLookupOpensEachFace();

}  // namespace platform
