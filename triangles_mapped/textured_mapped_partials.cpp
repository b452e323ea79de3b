// The partial triangles of the mapped textured strips, one instance per fill
// (raster/textured_strips.h hands them the crossing triangles of 2D and 2DI strips).
#include "triangles_mapped/textured_mapped_kernels.h"

namespace mapped_textured_detail {

template void fill_clipped_mapped_textured<mapped_textured_modulated_shade>(ZT_Renderer_Data*, ZT_Rendition const&,
                                                                            textured_walker const&, ZT_Int_XY);
template void fill_clipped_mapped_textured<mapped_textured_unmodulated_shade>(ZT_Renderer_Data*, ZT_Rendition const&,
                                                                              textured_walker const&, ZT_Int_XY);

}  // namespace mapped_textured_detail
