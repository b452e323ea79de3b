// The colorized and gouraud polytriangle actions of both colour systems, as every case installs
// them, given input outside their contract.
#include <gtest/gtest.h>

#include <vector>

#include "support/clip_regions.h"
#include "support/test_host.h"

namespace {

action_case const every_case[] = {A, A_BLEND, B, C, C_BLEND, D, D_BLEND};

}  // namespace

TEST(PolytriangleEntries, ANullColourArrayDrawsNothingThroughEveryPath) {
    // Callers always pass colours; a null array draws nothing (it crashed every colorized and
    // gouraud entry): strips wholly inside the clip rectangle, and strips crossing it (inside
    // runs and crossing triangles), each without and with a clip mask, in every case.
    std::vector<ZT_DCI_Point> const points{{1, 1, 100}, {14, 2, 200}, {2, 14, 300}, {15, 15, 400}, {8, 8, 50}};
    std::vector<ZT_Point> floats;
    for (ZT_DCI_Point const& p : points) floats.push_back({float(p.x), float(p.y), float(p.z)});
    int32_t const n = int32_t(points.size());
    for (action_case c : every_case) {
        for (bool region : {false, true}) {
            for (bool crossing : {false, true}) {
                SCOPED_TRACE(testing::Message() << "case " << int(c) << " region " << region << " crossing " << crossing);
                test_host host(c, 16, 16);
                host.clip().hidden_surface = 1;
                if (region) clip_to_region(host, {{0, 0, 16, 16}});
                if (crossing) host.clip().clip_rectangle = {4, 11, 4, 11};
                bool const depth = bool(host.renderer->depth_image);
                if (depth) host.fill_depths(0xFFFF);
                std::vector<uint32_t> const colors_before = host.color_snapshot();
                zorvav_clear_journal();
                ZT_Actions& a = host.actions();
                for (bool single : {false, true}) {
                    a.draw_dci_colorized_polytriangle.function(host.renderer, host.rendition, n, points.data(), nullptr, single);
                    a.draw_2di_colorized_polytriangle.function(host.renderer, host.rendition, n, points.data(), nullptr, single);
                    a.draw_dc_colorized_polytriangle.function(host.renderer, host.rendition, n, floats.data(), nullptr, single);
                    a.draw_2d_colorized_polytriangle.function(host.renderer, host.rendition, n, floats.data(), nullptr, single);
                }
                a.draw_dci_gouraud_polytriangle.function(host.renderer, host.rendition, n, points.data(), nullptr);
                a.draw_2di_gouraud_polytriangle.function(host.renderer, host.rendition, n, points.data(), nullptr);
                a.draw_dc_gouraud_polytriangle.function(host.renderer, host.rendition, n, floats.data(), nullptr);
                a.draw_2d_gouraud_polytriangle.function(host.renderer, host.rendition, n, floats.data(), nullptr);
                EXPECT_EQ(host.color_snapshot(), colors_before);
                if (depth) {
                    EXPECT_EQ(host.depth_snapshot(), std::vector<uint16_t>(16 * 16, 0xFFFF));
                }
                EXPECT_TRUE(zorvav_journal().empty());
            }
        }
    }
}
