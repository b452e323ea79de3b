// The partial triangles of the blended direct textured strips, one instance per fill
// (raster/textured_strips.h hands them the crossing triangles of 2D and 2DI strips).
#include "triangles_direct/textured_kernels.h"

namespace textured_detail {

template void fill_clipped_textured<textured_blend_modulated_shade>(ZT_Renderer_Data*, ZT_Rendition const&,
                                                                    textured_walker const&, ZT_Int_XY);
template void fill_clipped_textured<textured_blend_replace_shade>(ZT_Renderer_Data*, ZT_Rendition const&,
                                                                  textured_walker const&, ZT_Int_XY);

}  // namespace textured_detail
