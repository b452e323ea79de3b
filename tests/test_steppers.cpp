// Wrap-safe arithmetic, steppers, edge selection, row addressing, colour and float helpers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "raster/point_rounding.h"
#include "raster/steppers.h"
#include "support/test_host.h"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
// Used only as an input in the tables below: NaN is unequal even to itself, so each expected
// result is an ordinary number or a flag.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Signed overflow is undefined in C++, so the expected values are the low 32 bits of the whole
// result: -3 x 2^30 plus 2^32 gives 2^30 again. The right shift and the division part ways on
// negatives: -7 shifted by 1 rounds down to -4, while -7 / 2 truncates to -3.
TEST(Wrap, RunsOverModulo2To32) {
    EXPECT_EQ(wrap::add(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(wrap::sub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(wrap::mul(0x10000, 0x10000), 0);
    EXPECT_EQ(wrap::mul(-3, 0x40000000), 0x40000000);
    EXPECT_EQ(wrap::neg(INT32_MIN), INT32_MIN);
    EXPECT_EQ(wrap::shl(-1, 31), INT32_MIN);
    EXPECT_EQ(wrap::shl(0x18000, 16), int32_t(0x80000000u));
    EXPECT_EQ(wrap::shr(-7, 1), -4);
    EXPECT_EQ(wrap::shr_logical(-1, 28), 0xF);
    EXPECT_EQ(wrap::div(-7, 2), -3);
    EXPECT_EQ(wrap::div(7, -2), -3);
    EXPECT_EQ(wrap::div(INT32_MIN, -1), INT32_MIN);
}

// One row for the 16.16 and 17.15 tables. The count n may be zero or negative; value and step are
// the exact fixed-point words expected after initialisation.
struct fixed_case {
    int32_t start, end, n;
    int32_t value, step;
};

// The value is start x 65536 plus half a unit (0x8000), so that dropping the fraction later rounds
// to nearest: start 3 gives 0x38000. The step is (end - start) x 65536 / n, truncated: -7 over 3
// is -458752 / 3 = -152917.
TEST(Steppers, SixteenSixteenAndEdgeStep) {
    fixed_case const cases[] = {
        {3, 5, 2, 0x38000, 0x10000},
        {0, -7, 3, 0x8000, -152917},       // truncated toward zero, not -152918
        {2, 9, 0, 0x28000, 7},             // n = 0: the raw difference
        {0, 5, 1, 0x8000, 0x50000},
        {1, -3, 4, 0x18000, -0x10000},
        {0, -5, 8, 0x8000, -0xA000},
        {0, 1, 3, 0x8000, 21845},
        {0, 10, -3, 0x8000, -218453},      // negative counts divide too
        {-1, -1, 5, -0x8000, 0},
        // The widest difference inside the limit rectangle: d << 16 just fits.
        {-16380, 16380, 5, -1073446912, 429391872},
        // Beyond it d << 16 runs over 32 bits: the division takes the whole 64-bit product
        // (the 32-bit shift would have wrapped first and given -557842432), and the step is
        // the quotient's low word, negative where the quotient reaches 2^31.
        {0, 40000, 3, 0x8000, 873813333},
        {0, 51000, 5, 0x8000, 668467200},
        {51000, 0, 5, int32_t(51000u << 16) + 0x8000, -668467200},
        {0, 65535, 3, 0x8000, 1431633920},
        {-32768, 32767, 3, INT32_MIN + 0x8000, 1431633920},
        {0, 65535, 1, 0x8000, -0x10000},  // a count done by a shift keeps its low word
        {0, 100000, 3, 0x8000, -2110433963},  // 100000 x 65536 / 3 = 2184533333, low word
    };
    // Only the first stepper is held against the table; the second is held against the first, so
    // the two initialisers must stay interchangeable for zero, negative and overflowing cases too.
    for (auto const& c : cases) {
        stepper a, b;
        init_stepper_16_16(a, c.start, c.end, c.n);
        init_edge_step(b, c.start, c.end, c.n);
        EXPECT_EQ(a.value, c.value) << c.start << " " << c.end << " " << c.n;
        EXPECT_EQ(a.step, c.step) << c.start << " " << c.end << " " << c.n;
        EXPECT_EQ(b.value, a.value);
        EXPECT_EQ(b.step, a.step);
    }
}

// 65536 is a multiple of each of these counts, so the quotient is exact and a shift cannot round
// differently, even for negative differences.
TEST(Steppers, ShiftedCountsEqualTheDivision) {
    // The bound keeps the reference itself in range: 32760 x 65536 = 2146959360 is still below
    // 2^31, so the plain int product does not overflow.
    for (int32_t d = -32760; d <= 32760; d += 13) {
        for (int32_t n : {1, 2, 4, 8}) {
            stepper s;
            init_stepper_16_16(s, 0, d, n);
            EXPECT_EQ(s.step, (d * 65536) / n) << d << " " << n;
        }
    }
}

// Depths carry 15 fraction bits, one fewer than x, so that 65535 still fits a signed word. Half a
// unit is 0x4000 here, and a step is the difference x 0x8000 / n: 100 over 2 gives 100 << 14. A
// count of 0 again leaves the raw, unscaled difference.
TEST(Steppers, Depth17_15) {
    fixed_case const cases[] = {
        {65535, 65535, 1, 65535 * 0x8000 + 0x4000, 0},  // just below 2^31
        {0, 100, 2, 0x4000, 100 << 14},
        {100, 0, 3, 100 * 0x8000 + 0x4000, -1092266},
        {10, 20, 0, 10 * 0x8000 + 0x4000, 10},
        {0, -1, 8, 0x4000, -4096},
        {0, 7, 4, 0x4000, 7 << 13},
        {0, 7, 1, 0x4000, 7 << 15},
        {0, 7, 5, 0x4000, 45875},
        {0, 100000, 3, 0x4000, 1092266666},  // d x 0x8000 past 2^31 is divided whole
    };
    for (auto const& c : cases) {
        stepper s;
        init_z_stepper_17_15(s, c.start, c.end, c.n);
        EXPECT_EQ(s.value, c.value) << c.start << " " << c.end << " " << c.n;
        EXPECT_EQ(s.step, c.step) << c.start << " " << c.end << " " << c.n;
    }
    // Reading back drops the 15 fraction bits, and the half unit with them, so a starting value
    // returns its own depth. A value below zero stays negative instead of turning into a large
    // depth.
    EXPECT_EQ(depth_from_fixed(65535 * 0x8000 + 0x4000), 65535);
    EXPECT_EQ(depth_from_fixed(0x4000), 0);
    EXPECT_EQ(depth_from_fixed(-1), -1);  // arithmetic
}

// The depth stepper of the triangle edges and the polyline segments, whose depths lie in
// 0..65535, divides in 32 bits: every difference of such depths (from either end of the range)
// over the counts whose steps are shifts, the small ones, the largest and random ones, as an
// int and as a dividing_count (which divides for the shifts' counts too), against the general
// stepper.
TEST(Steppers, InRangeDepthStepperIsTheGeneralOne) {
    std::mt19937 random(17);
    std::vector<int32_t> counts{32766, 32767, 65535, 255, 256, 4096};
    // 1 to 17 takes in the counts done by shifts (1, 2, 4 and 8) together with their neighbours,
    // which divide.
    for (int32_t n = 1; n <= 17; ++n) counts.push_back(n);
    for (int k = 0; k < 6; ++k) counts.push_back(int32_t(random() % 65535) + 1);
    for (int32_t d = -65535; d <= 65535; ++d) {
        // Falling differences start at 65535 and rising ones at 0, so both ends stay valid depths:
        // d = -65535 runs from 65535 to 0. The largest scaled difference, 65535 x 0x8000 =
        // 2147450880, still fits 32 bits.
        int32_t const start = d < 0 ? 65535 : 0, end = start + d;
        for (int32_t n : counts) {
            stepper expected, in_range, dividing;
            init_z_stepper_17_15(expected, start, end, n);
            init_depth_stepper_17_15(in_range, start, end, n);
            ASSERT_EQ(in_range.value, expected.value) << start << " to " << end << " over " << n;
            ASSERT_EQ(in_range.step, expected.step) << start << " to " << end << " over " << n;
            // The wrapper type selects the variant that divides. Just the step is compared, since
            // the count has no part in the starting value.
            init_depth_stepper_17_15(dividing, start, end, dividing_count{n});
            ASSERT_EQ(dividing.step, expected.step) << start << " to " << end << " over " << n;
        }
    }
}

// A dividing_count of 1, 2, 4 or 8 divides where fixed_step shifts: the same steps for every
// difference that carries 3 or more fraction bits (the fewest, and those of the colour
// channels, 16, with differences below 2^15).
TEST(Steppers, DividingCountsGiveTheShiftsOfDifferencesWithFractionBits) {
    // With 3 fraction bits the scaled difference is a multiple of 8, so dividing by 8 is exact: -3
    // becomes -24, and -24 / 8 = -3, the same as the shift. With no fraction bits -3 over 8 would
    // be 0 by division and -1 by shift.
    for (int32_t n : {1, 2, 4, 8})
        for (int fraction_bits : {3, 16})
            for (int32_t d = -32767; d <= 32767; ++d)
                ASSERT_EQ(scaled_fixed_step(d * (1 << fraction_bits), dividing_count{n}), fixed_step(d, n, fraction_bits))
                    << d << " with " << fraction_bits << " fraction bits over " << n;
}

// There are no fraction bits to hide the rounding here. Counts 2, 4 and 8 shift and round down,
// the others truncate toward zero: -3 over 4 is -1, but -3 over 5 is 0. Replacing one method with
// the other would change the steps of falling values.
TEST(Steppers, IntegerStepShiftsAndDivisionDifferForNegativeDifferences) {
    struct {
        int32_t d, n, step;
    } const cases[] = {
        {-3, 0, -3}, {-3, 1, -3}, {-3, 2, -2}, {-3, 3, -1}, {-3, 4, -1}, {-3, 5, 0},
        {-3, 6, 0},  {-3, 8, -1}, {-3, -3, 1}, {7, 2, 3},   {7, 3, 2},   {7, 4, 1},  {7, 8, 0},
    };
    for (auto const& c : cases) {
        stepper s;
        // The start of 10 must come back unchanged: unlike the fixed-point initialisers, this one
        // adds no half unit.
        init_integer_step(s, 10, 10 + c.d, c.n);
        EXPECT_EQ(s.value, 10);
        EXPECT_EQ(s.step, c.step) << c.d << " " << c.n;
    }
    // Ends whose difference runs past 32 bits: the whole difference is divided, so the stepped
    // values stay between the ends (the wrapped difference gave -73741824, stepping downward).
    stepper s;
    // The difference is 4000000000, beyond a signed word, and a quarter of it fits again. The next
    // case takes the dividing path with -4000000000 / 5.
    init_integer_step(s, -2000000000, 2000000000, 4);
    EXPECT_EQ(s.step, 1000000000);
    init_integer_step(s, 2000000000, -2000000000, 5);
    EXPECT_EQ(s.step, -800000000);
    // Four of the five steps go from 2000000000 to -1200000000, one step short of the end and
    // without wrapping on the way.
    for (int k = 0; k < 4; ++k) step_stepper(s);
    EXPECT_EQ(s.value, -1200000000);
}

// The start is half a step into the span, so each value lies in the middle of its row's run. Going
// right it is (x0 + 1) x 65536 + step / 2: for x0 = 0 and step 0x30000, 0x10000 + 0x18000 =
// 0x28000. Going left it is x0 x 65536 - 1 + step / 2, which gives -0x18001 for the mirrored case.
// The half is truncated toward zero, as the odd step -218453 shows with -109226.
TEST(Steppers, RunSliceStarts) {
    struct {
        bool positive;
        int32_t x0, d, n, value, step;
    } const cases[] = {
        {true, 0, 3, 1, 0x28000, 0x30000},
        {false, 0, -3, 1, -0x18001, -0x30000},
        {true, 5, 10, 3, (6 << 16) + 109226, 218453},
        {false, 5, -10, 3, (5 << 16) - 1 - 109226, -218453},
        {true, 0, 4, 0, 0x10000 + 2, 4},  // n = 0 keeps the raw difference
        {false, 2, -4, 0, (2 << 16) - 1 - 2, -4},
    };
    for (auto const& c : cases) {
        stepper s;
        if (c.positive)
            start_run_slice_positive(s, c.x0, c.d, c.n);
        else
            start_run_slice_negative(s, c.x0, c.d, c.n);
        EXPECT_EQ(s.value, c.value) << c.x0 << " " << c.d << " " << c.n;
        EXPECT_EQ(s.step, c.step) << c.x0 << " " << c.d << " " << c.n;
    }
}

// Stepping several rows at once must equal repeated single steps modulo 2^32, including where the
// product of step and rows leaves the signed range.
TEST(Steppers, StepAndAdvanceWrap) {
    stepper s{INT32_MAX, 1};
    step_stepper(s);
    EXPECT_EQ(s.value, INT32_MIN);

    s = {100, -7};
    advance_stepper_rows(s, 3);
    EXPECT_EQ(s.value, 79);
    s = {0, 0x10000};
    advance_stepper_rows(s, 0x8000);  // 2^31: wraps
    EXPECT_EQ(s.value, INT32_MIN);

    // One row count applies to both steppers, each with its own step: 0 + 4 x 5 = 20 and 10 - 4 =
    // 6.
    stepper two[2] = {{0, 5}, {10, -1}};
    advance_two_steps(two, 4);
    EXPECT_EQ(two[0].value, 20);
    EXPECT_EQ(two[1].value, 6);

    stepper four[4] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}};
    advance_four_steps(four);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(four[i].value, i + 1);

    // Distinct steps reveal a stepper that is skipped or given its neighbour's step. One advance
    // and then two more make three steps in all, so entry i ends at 3 x (i + 1), with its step
    // unchanged.
    stepper five[5] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
    advance_five_steps(five);
    advance_five_steps_by(five, 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five[i].value, 3 * (i + 1));
        EXPECT_EQ(five[i].step, i + 1);
    }

    // The address must be that of the member itself, not of a copy, so that writing through it
    // changes the stepper.
    EXPECT_EQ(stepper_step_address(s), &s.step);
}

// A count of 0 takes the raw difference, as in the integer steppers, which avoids an infinite
// step. The comparisons are exact, so a step computed in another way that differs in the last bit
// would fail.
TEST(Steppers, FloatStepper) {
    struct {
        float start, end;
        int32_t n;
        float step;
    } const cases[] = {{1, 4, 3, 1}, {1, 4, 0, 3}, {1, 4, 1, 3}, {1, 4, 2, 1.5f}, {0, 1, 3, 1.0f / 3.0f}};
    for (auto const& c : cases) {
        float_stepper s;
        init_float_stepper(s, c.start, c.end, c.n);
        EXPECT_EQ(s.value, c.start);
        EXPECT_EQ(s.step, c.step) << c.n;
        advance_float_stepper(s);
        EXPECT_EQ(s.value, c.start + c.step);
    }
}

// The value is treated as unsigned, so zeros come in at the top and -1 shifted by 4 is 0x0FFFFFFF.
// The step keeps its sign, otherwise a falling stepper would start to rise: -32 becomes -2.
TEST(Steppers, ShiftStepPairIsLogicalOnTheValueArithmeticOnTheStep) {
    stepper s{-1, -32};
    shift_step_pair(s, 4);
    EXPECT_EQ(s.value, 0x0FFFFFFF);
    EXPECT_EQ(s.step, -2);
    s = {int32_t(0x80000000u), -1};
    shift_step_pair(s, 31);
    EXPECT_EQ(s.value, 1);
    EXPECT_EQ(s.step, -1);
}

// The result lies in 0..0xFFFF and loses the sign: -0x8000, which is minus one half, reads as
// 0xFFFF and not -1. Callers that may hold negative positions cannot compare it as a signed
// column.
TEST(Steppers, FixedIntegerPartReadsTheHighHalfUnsigned) {
    EXPECT_EQ(fixed_integer_part(0x38000), 3);
    EXPECT_EQ(fixed_integer_part(-0x8000), 0xFFFF);
    EXPECT_EQ(fixed_integer_part(int32_t(0x80000000u)), 0x8000);
}

// ---- edge selection over the three walker shapes

template <class Walker>
void set_edges(Walker& w, int32_t short_x, int32_t short_step, int32_t long_x, int32_t long_step) {
    // Only the x stepper of each edge is written, reached through edge_x, so that one helper
    // serves walkers whose edges are built differently.
    edge_x(w.short_edge) = {short_x, short_step};
    edge_x(w.long_edge) = {long_x, long_step};
}

// short_left is the expected answer: true when the short edge must become the left one.
struct selection_case {
    int32_t short_x, short_step, long_x, long_step;
    bool short_left;
};

// The walker keeps pointers to its own two edges, so the test compares addresses, not contents.
// Edges with equal values are thus still told apart, which the tie cases need.
template <class Walker, class Select>
void expect_selection(selection_case const& c, Select select, char const* what) {
    Walker w;
    set_edges(w, c.short_x, c.short_step, c.long_x, c.long_step);
    select(w);
    auto* expected_left = c.short_left ? &w.short_edge : &w.long_edge;
    auto* expected_right = c.short_left ? &w.long_edge : &w.short_edge;
    EXPECT_EQ(w.left_edge, expected_left) << what << " " << c.short_x << " " << c.short_step << " " << c.long_x
                                          << " " << c.long_step;
    // The right edge must be the other one; a selector that set both pointers to the same edge
    // would fail here.
    EXPECT_EQ(w.right_edge, expected_right) << what;
}

// In the first half the step alone shows which edge will lie to the left: the smaller step does,
// as -5 against 3. On equal steps the short edge goes left.
TEST(EdgeSelection, UpperHalfBySmallerStepShortEdgeWinsTies) {
    // x values disagree with the steps on purpose: only the step decides.
    selection_case const cases[] = {
        {100, -5, 0, 3, true},
        {0, 3, 100, -5, false},
        {50, 7, 0, 7, true},  // equal steps
        {0, -0x10000, 0, -0x10000, true},
    };
    // The three walker shapes have separate selectors, and each runs through the same table, so a
    // change to one rule must be made in all of them.
    for (auto const& c : cases) {
        expect_selection<flat_walker<>>(c, [](auto& w) { select_edges_first_half_flat(w); }, "flat");
        expect_selection<colour_walker<>>(c, [](auto& w) { select_edges_first_half(w); }, "colour");
        expect_selection<depth_walker<>>(c, [](auto& w) { select_edges_first_half_depth(w); }, "depth");
    }
}

// In the second half the edges are already apart, so the smaller current x is the left one. A tie
// goes to the long edge, the reverse of the first half's rule, so the two comparisons cannot be
// merged.
TEST(EdgeSelection, LowerHalfBySmallerXLongEdgeWinsTies) {
    // Steps disagree with the x values on purpose: only the current x decides.
    selection_case const cases[] = {
        {10, 100, 20, -100, true},
        {20, -100, 10, 100, false},
        {15, -100, 15, 100, false},  // equal x
        {-0x8000, 0, -0x8000, 0, false},
    };
    for (auto const& c : cases) {
        expect_selection<flat_walker<>>(c, [](auto& w) { select_edges_second_half_flat(w); }, "flat");
        expect_selection<colour_walker<>>(c, [](auto& w) { select_edges_second_half(w); }, "colour");
        expect_selection<depth_walker<>>(c, [](auto& w) { select_edges_depth(w); }, "depth");
    }
}

// The x stepper is the second one in a depth edge and z the first. By x the long edge is left,
// since 3 is below 5; by z the short edge would win with -100 against 100.
TEST(EdgeSelection, DepthEdgesCompareXNotZ) {
    depth_walker<> w;
    w.short_edge = {{0, -100}, {0, 5}};
    w.long_edge = {{0, 100}, {0, 3}};
    select_edges_first_half_depth(w);
    EXPECT_EQ(w.left_edge, &w.long_edge);
}

// ---- row addressing

TEST(RowAddressing, RowReferencesReachBufferRowsThroughRowsUp) {
    // An origin with unequal, nonzero parts exposes swapped axes or a forgotten offset.
    ZT_Int_XY const origin{3, 5};
    test_host host(C, 6, 4, origin);
    ZT_Software_Renderer const& r = *host.renderer;
    // The row pointers below lead into these two images, so the test stops here when either is
    // absent.
    ASSERT_TRUE(r.color_image && r.depth_image);

    depth_walker<> w;
    // Each walker keeps the row number together with pointers into the row tables, and the two
    // must agree: later rows are reached by moving through the table, not by computing an address
    // anew.
    setup_color_depth_rows(w, r, 1);
    EXPECT_EQ(w.row, 1);
    EXPECT_EQ(w.colour_row, colour_row_pointer(r, 1));
    EXPECT_EQ(w.depth_row, depth_row_pointer(r, 1));
    colour_walker<> cw;
    setup_color_row(cw, r, 2);
    EXPECT_EQ(cw.row, 2);
    EXPECT_EQ(cw.colour_row, colour_row_pointer(r, 2));

    // Writing through the references lands at device (column + origin x, row + origin y), and
    // the next entry is the next buffer row (device y + 1).
    uint32_t const word = 0x11223344;
    uint16_t const depth = 0x5566;
    // The offsets are in bytes for column 2: 4 bytes per colour pixel and 2 per depth. For step 1
    // the pixel lands at device x 3 + 2 = 5 and y 5 + 1 + 1 = 7.
    for (int step = 0; step < 2; ++step) {
        std::memcpy(w.colour_row[step] + 4 * 2, &word, 4);
        std::memcpy(w.depth_row[step] + 2 * 2, &depth, 2);
        EXPECT_EQ(host.pixel(origin.x + 2, origin.y + 1 + step), word);
        EXPECT_EQ(host.depth(origin.x + 2, origin.y + 1 + step), depth);
    }
}

// ---- colours

TEST(ColourHelpers, CloseWithinThreeOnBytesTwoToZeroAlphaIgnored) {
    // A base of 100 leaves room on both sides, so a difference of 4 cannot wrap round the byte.
    // Alpha starts at 0 and is moved by as much as 255 without changing the answer.
    ZT_RGB32 const base{100, 100, 100, 0};
    struct {
        int byte, diff;
        bool close;
    } const cases[] = {{0, 3, true},  {0, -3, true},  {0, 4, false}, {0, -4, false}, {1, 3, true},  {1, -3, true},
                       {1, 4, false}, {1, -4, false}, {2, 3, true},  {2, -3, true},  {2, 4, false}, {2, -4, false},
                       {3, 155, true}, {3, 255, true}};
    for (auto const& c : cases) {
        ZT_RGB32 other = base;
        uint8_t* bytes[4] = {&other.b0, &other.b1, &other.b2, &other.b3};
        *bytes[c.byte] = uint8_t(*bytes[c.byte] + c.diff);
        // Both argument orders are tried because the bytes are unsigned: a difference taken the
        // wrong way round would wrap to a large number.
        EXPECT_EQ(colors_close(base, other), c.close) << c.byte << " " << c.diff;
        EXPECT_EQ(colors_close(other, base), c.close) << c.byte << " " << c.diff;
    }
}

// The first argument lands in bits 16 to 23 and the third in the lowest byte, with alpha on top.
// Four different values make a swapped pair visible.
TEST(ColourHelpers, MakeRgb32PlacesBytesTwoOneZeroThenAlpha) {
    ZT_RGB32 c = make_rgb32(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c.word(), 0x44112233u);
}

// ---- floats

TEST(FloatHelpers, TruncateTowardZeroAndSaturate) {
    // Beyond the int range the language leaves the conversion undefined, so the helper fixes the
    // results: the nearer end of the range for large values and infinities, and 0 for NaN of
    // either sign.
    struct {
        float f;
        int32_t i;
    } const cases[] = {
        {0.99f, 0},
        {-0.99f, 0},
        {1.0f, 1},
        {-2.5f, -2},
        {65535.9f, 65535},
        {0.0f, 0},
        {-0.0f, 0},
        {std::numeric_limits<float>::denorm_min(), 0},
        {8388607.5f, 8388607},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {-2147483648.0f, INT32_MIN},
        {2147483648.0f, INT32_MAX},
        {1e20f, INT32_MAX},
        {-1e20f, INT32_MIN},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {nan, 0},
        {-nan, 0},
    };
    for (auto const& c : cases) EXPECT_EQ(truncate_float_to_int(c.f), c.i) << c.f;
    // The outputs start at 7, which neither result equals, so an output left unwritten would show.
    int32_t a = 7, b = 7;
    truncate_float_pair_to_int(-3.75f, 12.5f, a, b);
    EXPECT_EQ(a, -3);
    EXPECT_EQ(b, 12);
}

// Every float pattern of each exponent against the compiler's conversion where that is defined.
TEST(FloatHelpers, TruncateMatchesTheLanguageConversionInRange) {
    std::mt19937 random(3);
    for (int i = 0; i < 200000; ++i) {
        // Random bit patterns spread the samples over the exponents, from denormals to huge
        // values, which uniformly drawn numbers would hardly reach.
        float f = std::bit_cast<float>(uint32_t(random()));
        // The negated comparison drops NaN as well as the values out of range, because a
        // comparison with NaN is false. Converting either kind directly would be undefined.
        if (!(std::fabs(f) < 2147483648.0f)) continue;
        ASSERT_EQ(truncate_float_to_int(f), int32_t(f)) << f;
    }
}

// Halves go upward, not away from zero: 2.5 gives 3 but -2.5 gives -2. Shifting a shape by whole
// pixels therefore does not change how its halves round.
TEST(FloatHelpers, PointRoundingHalvesUpOnTheExactValue) {
    struct {
        float f;
        int32_t i;
    } const cases[] = {
        {0.49f, 0},   {0.5f, 1},     {-0.5f, 0},    {-0.51f, -1},   {1.5f, 2},           {-1.5f, -1},
        {2.5f, 3},    {-2.5f, -2},   {0.49999997f, 0},              {-0.49999997f, 0},   {16379.5f, 16380},
        {-16379.5f, -16379},         {8388607.5f, 8388608},         {2147483520.0f, 2147483520},
        {-2147483648.0f, INT32_MIN}, {2147483648.0f, INT32_MAX},    {3e9f, INT32_MAX},   {-3e9f, INT32_MIN},
        {inf, INT32_MAX},            {-inf, INT32_MIN},             {nan, 0},
    };
    for (auto const& c : cases) EXPECT_EQ(round_point_coordinate(c.f), c.i) << c.f;
    // Adding 0.5 in float would round this one up.
    EXPECT_EQ(std::floor(0.49999997f + 0.5f), 1.0f);

    // The same rule on doubles, used by the clippers.
    EXPECT_EQ(round_half_up(0.49999999999999994), 0);
    // The limits apply after rounding: -2147483648.5 rounds up to exactly INT32_MIN, while
    // 2147483647.5 rounds to 2^31 and is held at INT32_MAX.
    EXPECT_EQ(round_half_up(-2.5), -2);
    EXPECT_EQ(round_half_up(2147483647.4), INT32_MAX);
    EXPECT_EQ(round_half_up(2147483647.5), INT32_MAX);
    EXPECT_EQ(round_half_up(-2147483648.5), INT32_MIN);
    EXPECT_EQ(round_half_up(-2147483648.6), INT32_MIN);
    EXPECT_EQ(round_half_up(1e300), INT32_MAX);
    // This variant returns the rounded number as a double and does not clamp, so a value far
    // outside the int range passes through.
    EXPECT_EQ(round_half_up_value(-1e300), -1e300);
}

// floor(double(v) + 0.5) is exact for any float v, so it serves as the plain reference.
TEST(FloatHelpers, PointRoundingMatchesDoubleReference) {
    std::mt19937 random(5);
    for (int i = 0; i < 200000; ++i) {
        float f = std::bit_cast<float>(uint32_t(random()));
        // The bound keeps the rounded reference inside the int range, where the cast is defined,
        // and leaves out NaN; the table above covers the ends.
        if (!(std::fabs(f) < 2147483520.0f)) continue;
        ASSERT_EQ(round_point_coordinate(f), int32_t(std::floor(double(f) + 0.5))) << f;
    }
}

TEST(FloatHelpers, RoundPointConvertsTheChosenCoordinates) {
    ZT_Point const p{1.5f, -2.5f, 7.49f};
    ZT_DCI_Point xyz = round_point(p, rounded_coordinates::xyz);
    // With xy chosen, z is not converted from the 7.49 in the input but comes out as 0.
    ZT_DCI_Point xy = round_point(p, rounded_coordinates::xy);
    EXPECT_EQ(xyz.x, 2);
    EXPECT_EQ(xyz.y, -2);
    EXPECT_EQ(xyz.z, 7);
    EXPECT_EQ(xy.x, 2);
    EXPECT_EQ(xy.y, -2);
    EXPECT_EQ(xy.z, 0);
    // The coordinates convert independently: NaN gives 0 without affecting its neighbours, and the
    // infinities go to the ends of the int range.
    ZT_Point const points[2] = {{0.5f, -0.5f, 3.5f}, {nan, inf, -inf}};
    ZT_DCI_Point out[2];
    round_points(points, 2, out, rounded_coordinates::xyz);
    EXPECT_EQ(out[0].x, 1);
    EXPECT_EQ(out[0].y, 0);
    EXPECT_EQ(out[0].z, 4);
    EXPECT_EQ(out[1].x, 0);
    EXPECT_EQ(out[1].y, INT32_MAX);
    EXPECT_EQ(out[1].z, INT32_MIN);
}

TEST(FloatHelpers, VectorsAndClamp) {
    ZT_Vector v{1, -2, 0.5f};
    // The vector is scaled in place and a reference to that same object is returned, so calls can
    // be chained.
    EXPECT_EQ(&scale_vector(v, 2), &v);
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(v.y, -4);
    EXPECT_EQ(v.z, 1);

    struct {
        ZT_Vector a, b;
        bool differ;
    } const cases[] = {
        {{1, 2, 3}, {1, 2, 3}, false}, {{1, 2, 3}, {0, 2, 3}, true}, {{1, 2, 3}, {1, 0, 3}, true},
        {{1, 2, 3}, {1, 2, 0}, true},  {{0.0f, 0, 0}, {-0.0f, 0, 0}, false}, {{nan, 0, 0}, {nan, 0, 0}, true},
    };
    // The comparison follows float equality, not bit patterns: 0 and -0 count as the same, while a
    // NaN component makes a vector differ even from an identical one.
    for (auto const& c : cases) EXPECT_EQ(vectors_differ(c.a, c.b), c.differ);

    struct {
        int32_t v, low, high, result;
    } const clamps[] = {{5, 0, 10, 5}, {0, 0, 10, 0}, {10, 0, 10, 10}, {-1, 0, 10, 0}, {11, 0, 10, 10}};
    for (auto const& c : clamps) EXPECT_EQ(clamp_to_range(c.v, c.low, c.high), c.result) << c.v;
    // NaN comes out as the upper bound, not as 0 as in the float conversions. The result depends
    // on how the comparisons are written, since each one with NaN is false, so reordering them can
    // change it.
    EXPECT_EQ(clamp_to_range(double(nan), 0.0, 255.0), 255.0);
}

}  // namespace
