// Every installed polyline action through a complex clip region: no pixel (and no depth) changes
// where the region's mask is set, and where it is clear the pixels are those of the same
// polyline drawn through a mask that keeps nothing out, which in turn are those drawn without a
// region. DCI and 2DI entries of the four cases, flat, colorized and gouraud, also in drawing
// mode 20; the 2DI polylines cross the clip rectangle and end in a final dot.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/clip_regions.h"
#include "support/test_host.h"

namespace {

constexpr int32_t size = 64;

// The region clears the columns below 32 and a narrow band at 37..42, so that runs meet mask
// bits at odd positions.
std::vector<region_rectangle> const region{{0, 0, 32, size}, {37, 10, 43, 50}};
std::vector<region_rectangle> const open_region{{0, 0, size, size}};

using call_fn = std::function<void(test_host&, std::vector<ZT_DCI_Point> const&, std::vector<ZT_RGB32> const&, bool)>;

struct action {
    std::string name;
    action_case which;
    bool two_di;
    // Colours through an all-clear mask equal those without a region (false where the masked
    // depth walkers dither per run and step every gouraud segment: mapped colorized and gouraud
    // with depth).
    bool open_equals_plain;
    call_fn call;
};

std::vector<action> const& actions() {
    static std::vector<action> const list = [] {
        std::vector<action> out;
        char const* const names[] = {"A", "B", "C", "D"};
        action_case const cases[] = {A, B, C, D};
        for (int i = 0; i < 4; ++i) {
            action_case c = cases[i];
            bool mapped_depth = c == D;
            for (bool two_di : {false, true}) {
                std::string prefix = std::string(two_di ? "2di_" : "dci_");
                out.push_back({prefix + "flat_" + names[i], c, two_di, true,
                               [two_di](test_host& h, auto const& p, auto const&, bool) {
                                   auto& slot = two_di ? h.actions().draw_2di_polyline : h.actions().draw_dci_polyline;
                                   slot.function(h.renderer, h.rendition, int32_t(p.size()), p.data());
                               }});
                out.push_back({prefix + "colorized_" + names[i], c, two_di, !mapped_depth,
                               [two_di](test_host& h, auto const& p, auto const& k, bool single) {
                                   auto& slot = two_di ? h.actions().draw_2di_colorized_polyline
                                                       : h.actions().draw_dci_colorized_polyline;
                                   slot.function(h.renderer, h.rendition, int32_t(p.size()), p.data(), k.data(), single);
                               }});
                out.push_back({prefix + "gouraud_" + names[i], c, two_di, !mapped_depth,
                               [two_di](test_host& h, auto const& p, auto const& k, bool) {
                                   auto& slot = two_di ? h.actions().draw_2di_gouraud_polyline
                                                       : h.actions().draw_dci_gouraud_polyline;
                                   slot.function(h.renderer, h.rendition, int32_t(p.size()), p.data(), k.data());
                               }});
            }
        }
        return out;
    }();
    return list;
}

bool mapped(action_case c) { return c == B || c == D; }
bool with_depth(action_case c) { return c == C || c == D; }

// The same background in every host: a pattern of colours and, with depth, of depths.
void prepare(test_host& h, action_case c, int trial) {
    std::mt19937 random{uint32_t(trial)};
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            if (mapped(c))
                h.set_index(x, y, uint8_t(1 + (x + y) % 3));
            else
                h.set_pixel(x, y, 0x01010101u * uint32_t(1 + (x + y) % 3));
            if (with_depth(c)) h.set_depth(x, y, uint16_t(random() % 1500));
        }
}

// A random polyline: DCI points inside the window, 2DI points around it (so that segments cross
// the clip rectangle). No two consecutive points are equal: after a zero-length last segment the
// masked depth walkers take the start's depth for the final vertex, the others the last point's.
// Every other trial has near-flat neighbouring colours (within 3 per channel).
void random_polyline(std::mt19937& random, bool two_di, int trial, std::vector<ZT_DCI_Point>& points,
                     std::vector<ZT_RGB32>& colors) {
    int32_t const low = two_di ? -12 : 0, span = two_di ? size + 24 : size;
    size_t n = 2 + random() % 6;
    points.clear();
    colors.clear();
    while (points.size() < n) {
        ZT_DCI_Point p{low + int32_t(random() % uint32_t(span)), low + int32_t(random() % uint32_t(span)),
                       int32_t(random() % 1200)};
        if (!points.empty() && p.x == points.back().x && p.y == points.back().y) continue;
        points.push_back(p);
    }
    ZT_RGB32 base = ZT_RGB32::from_word(random());
    for (size_t i = 0; i < n; ++i) {
        if (trial % 2 == 0) {
            colors.push_back(ZT_RGB32::from_word(random()));
        } else {
            auto near = [&](uint8_t v) { return uint8_t(std::clamp(int(v) + int(random() % 7) - 3, 0, 255)); };
            colors.push_back(ZT_RGB32{near(base.b0), near(base.b1), near(base.b2), uint8_t(random())});
        }
    }
}

class PolylineRegion : public ::testing::TestWithParam<size_t> {
protected:
    action const& a() const { return actions()[GetParam()]; }
};

}  // namespace

TEST_P(PolylineRegion, NothingWhereTheMaskIsSetAndTheUnmaskedPixelsWhereItIsClear) {
    action const& act = a();
    test_host masked(act.which, size, size), open(act.which, size, size), plain(act.which, size, size);
    clip_to_region(masked, region);
    clip_to_region(open, open_region);
    for (test_host* h : {&masked, &open, &plain}) {
        h->clip().hidden_surface = 1;
        h->clip().clip_rectangle = act.two_di ? ZT_Int_Rectangle{3, 60, 2, 61} : h->window_rectangle();
        h->color().color = ZT_RGB32{30, 20, 10, 40};
        h->color().color_index = 33;
        h->renderer->color_cube = ZT_Color_Cube({6, 6, 6}, 1.0f, 16);
        h->options().set_palette(ZT_Palette::make_cube_palette({6, 6, 6}, 16));  // for the merge rule
    }
    std::mt19937 random(uint32_t(900 + GetParam()));
    int kept_out = 0, drawn = 0;
    for (int trial = 0; trial < 80; ++trial) {
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        random_polyline(random, act.two_di, trial, points, colors);
        // The first two polylines cross the clip rectangle and end in a final dot, masked out and
        // inside the region, at the nearest depth.
        if (trial == 0) points = {{act.two_di ? -5 : 0, 30, 0}, {50, 30, 0}};
        if (trial == 1) points = {{act.two_di ? -5 : 0, 30, 0}, {20, 30, 0}};
        bool single = trial % 3 == 0;
        std::vector<uint32_t> before;
        for (test_host* h : {&masked, &open, &plain}) {
            // Drawing mode 20 in every fourth trial: the mapped flat polylines without depth merge.
            h->mode().drawing_mode = trial % 4 == 2 ? ZT_DRAWING_MODE_MERGE : 0;
            h->color().background_index = 1;
            prepare(*h, act.which, trial);
            if (h == &masked) {
                before = h->color_snapshot();
                std::vector<uint16_t> depth_before = with_depth(act.which) ? h->depth_snapshot() : std::vector<uint16_t>{};
                act.call(*h, points, colors, single);
                std::vector<uint32_t> after = h->color_snapshot();
                std::vector<uint16_t> depth_after = with_depth(act.which) ? h->depth_snapshot() : std::vector<uint16_t>{};
                for (int32_t row = 0; row < size; ++row)
                    for (int32_t x = 0; x < size; ++x) {
                        size_t i = size_t(row) * size + size_t(x);  // snapshots run from the highest y down
                        if (!masked_out(*h, x, size - 1 - row)) continue;
                        kept_out += after[i] != before[i] || (!depth_after.empty() && depth_after[i] != depth_before[i]);
                    }
            } else {
                act.call(*h, points, colors, single);
            }
        }
        std::vector<uint32_t> got = masked.color_snapshot(), all_clear = open.color_snapshot(), none = plain.color_snapshot();
        for (int32_t row = 0; row < size; ++row)
            for (int32_t x = 0; x < size; ++x) {
                size_t i = size_t(row) * size + size_t(x);
                int32_t y = size - 1 - row;
                if (act.open_equals_plain) {
                    ASSERT_EQ(all_clear[i], none[i]) << "trial " << trial << " (" << x << ", " << y << ")";
                }
                if (masked_out(masked, x, y)) continue;
                ASSERT_EQ(got[i], all_clear[i]) << "trial " << trial << " (" << x << ", " << y << ")";
                drawn += got[i] != before[i];
            }
        if (with_depth(act.which)) {
            std::vector<uint16_t> got_depth = masked.depth_snapshot(), clear_depth = open.depth_snapshot();
            std::vector<uint16_t> plain_depth = plain.depth_snapshot();
            for (size_t i = 0; i < got_depth.size(); ++i) {
                int32_t x = int32_t(i % size), y = size - 1 - int32_t(i / size);
                if (act.open_equals_plain) {
                    ASSERT_EQ(clear_depth[i], plain_depth[i]) << "trial " << trial << " depth (" << x << ", " << y << ")";
                }
                if (!masked_out(masked, x, y)) {
                    ASSERT_EQ(got_depth[i], clear_depth[i]) << "trial " << trial << " depth (" << x << ", " << y << ")";
                }
            }
        }
    }
    EXPECT_EQ(kept_out, 0) << "pixels written where the mask is set";
    EXPECT_GT(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, PolylineRegion, ::testing::Range<size_t>(0, 24),
                         [](::testing::TestParamInfo<size_t> const& info) { return actions()[info.param].name; });
