// Segment clippers against the guard band of the integer polylines.
//
// A polyline's 16.16 line walkers need coordinate differences within 16380, so a segment that
// crosses the clip rectangle is first cut to the square [-8190, 8190] in x and y, in double
// precision, with its depth (and colour) carried to the new end points. Nothing is drawn.
#pragma once
#include <cstdint>

#include <zorvav/types.h>

inline constexpr int32_t guard_band_limit = 8190;

// Cuts the segment segment[0] to segment[1] to the guard band. True when some part lies in the
// band, with the kept start and end in output[0] and output[1]; false leaves output as it was.
// A cut end point lies on the side it crosses (x = +-8190 where the segment meets a corner
// exactly), its other coordinate rounded (floor(v + 0.5)) and limited to the band, and its z
// interpolated and rounded when carry_depth is set, else 0. An end point inside the band is
// copied whole. output may be segment.
bool clip_segment_to_guard_band(ZT_DCI_Point const* segment, ZT_DCI_Point* output, bool carry_depth);

// The same with depth always carried, and with the colours colours[0] and colours[1] of the end
// points when given (not null): a cut end point takes bytes 0 to 2 interpolated and rounded and
// keeps byte 3 of output_colours as it was; an end point inside the band copies its colour.
bool clip_colored_segment_to_guard_band(ZT_DCI_Point const* segment, ZT_DCI_Point* output, ZT_RGB32 const* colours,
                                        ZT_RGB32* output_colours);
