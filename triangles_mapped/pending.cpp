// Actions whose own rasterizers are not written yet: each hands the primitive, unchanged,
// to the host's standard routine of its action (dots, which have none, draw nothing).
#include "triangles_mapped/triangles_mapped.h"
