#include "raster/clip_segment.h"

#include "raster/clip_triangle.h"
#include "raster/point_rounding.h"
#include "raster/steppers.h"

namespace {

constexpr double band = guard_band_limit;

struct segment_cut {
    double t_in = 0, t_out = 1;
    int32_t entry = boundary_none, exit = boundary_none;
};

// When the coordinate `tested` lies outside the band on an axis (the start's for entry, the
// end's for exit), the t at which the segment a0 + t d meets that side. A zero difference
// gives an infinite t (the numerator is never 0 then), which the comparisons take as it is.
bool crossing(double tested, double a0, double d, int32_t low_side, int32_t high_side, double& t, int32_t& side) {
    if (tested < -band) {
        t = (-band - a0) / d;
        side = low_side;
        return true;
    }
    if (tested > band) {
        t = (band - a0) / d;
        side = high_side;
        return true;
    }
    return false;
}

// Entry and exit through one axis: a side counts when its t lies strictly beyond what was found
// so far (x is taken first, so at an exact corner the x side stays).
void enter_axis(double a0, double d, int32_t low_side, int32_t high_side, segment_cut& cut) {
    double t;
    int32_t side;
    if (crossing(a0, a0, d, low_side, high_side, t, side) && t > cut.t_in) cut.t_in = t, cut.entry = side;
}

void leave_axis(double a0, double a1, double d, int32_t low_side, int32_t high_side, segment_cut& cut) {
    double t;
    int32_t side;
    if (crossing(a1, a0, d, low_side, high_side, t, side) && t < cut.t_out) cut.t_out = t, cut.exit = side;
}

// The point at t from p0 on the given side, and its colour bytes 0 to 2 (byte 3 untouched).
ZT_DCI_Point point_at(ZT_DCI_Point const& p0, ZT_DCI_Point const& p1, int32_t side, double t, bool carry_depth) {
    double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y, dz = double(p1.z) - p0.z;
    auto moved = [t](int32_t from, double d) {
        return int32_t(clamp_to_range(from + round_half_up_value(d * t), -band, band));
    };
    ZT_DCI_Point p;
    if (side == boundary_left || side == boundary_right) {
        p.x = side == boundary_left ? -guard_band_limit : guard_band_limit;
        p.y = moved(p0.y, dy);
    } else {
        p.y = side == boundary_bottom ? -guard_band_limit : guard_band_limit;
        p.x = moved(p0.x, dx);
    }
    p.z = carry_depth ? round_half_up(dz * t + p0.z) : 0;
    return p;
}

void colour_at(ZT_RGB32 const& c0, ZT_RGB32 const& c1, double t, ZT_RGB32& out) {
    auto channel = [t](uint8_t from, uint8_t to) { return uint8_t(round_half_up(from + (to - from) * t)); };
    out.b2 = channel(c0.b2, c1.b2);
    out.b1 = channel(c0.b1, c1.b1);
    out.b0 = channel(c0.b0, c1.b0);
}

bool clip_segment(ZT_DCI_Point const* segment, ZT_DCI_Point* output, bool carry_depth, ZT_RGB32 const* colours,
                  ZT_RGB32* output_colours) {
    ZT_DCI_Point const p0 = segment[0], p1 = segment[1];
    double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
    segment_cut cut;
    enter_axis(p0.x, dx, boundary_left, boundary_right, cut);
    enter_axis(p0.y, dy, boundary_bottom, boundary_top, cut);
    if (cut.t_in > 1) return false;
    leave_axis(p0.x, p1.x, dx, boundary_left, boundary_right, cut);
    leave_axis(p0.y, p1.y, dy, boundary_bottom, boundary_top, cut);
    if (cut.t_in > cut.t_out) return false;

    bool with_colours = colours && output_colours;
    ZT_RGB32 c0{}, c1{};
    if (with_colours) c0 = colours[0], c1 = colours[1];
    if (cut.t_in > 0) {
        output[0] = point_at(p0, p1, cut.entry, cut.t_in, carry_depth);
        if (with_colours) colour_at(c0, c1, cut.t_in, output_colours[0]);
    } else {
        output[0] = p0;
        if (with_colours) output_colours[0] = c0;
    }
    if (cut.t_out < 1) {
        output[1] = point_at(p0, p1, cut.exit, cut.t_out, carry_depth);
        if (with_colours) colour_at(c0, c1, cut.t_out, output_colours[1]);
    } else {
        output[1] = p1;
        if (with_colours) output_colours[1] = c1;
    }
    return true;
}

}  // namespace

bool clip_segment_to_guard_band(ZT_DCI_Point const* segment, ZT_DCI_Point* output, bool carry_depth) {
    return clip_segment(segment, output, carry_depth, nullptr, nullptr);
}

bool clip_colored_segment_to_guard_band(ZT_DCI_Point const* segment, ZT_DCI_Point* output, ZT_RGB32 const* colours,
                                        ZT_RGB32* output_colours) {
    return clip_segment(segment, output, true, colours, output_colours);
}
