// What the textured rasterizers of both colour systems hand each other: a crossing triangle as
// the 2DI clip front ends pass it to the partial-triangle rasterizers, and the types of the
// strip, converter and partial-triangle functions (textured_kernels.h). The actions themselves
// are declared in triangles_direct.h.
#pragma once
#include <zorvav/zorvav.h>

#include "raster/texture_access.h"

// One crossing triangle as a front end hands it to its partial-triangle rasterizer: the
// sampler of the rendition's texture (one count of its image, released by the front end) and
// the triangle's first point, colour (modulated rasterizers) and parameter, the other two
// following each. The rasterizer's edges and spans live in the partial-triangle walker.
struct textured_walker {
    texture_sampler sampler;
    ZT_DCI_Point const* points = nullptr;
    ZT_RGB32 const* colors = nullptr;
    ZT_Parameter const* parameters = nullptr;
};

using textured_strip_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*,
                                         ZT_RGB32 const*, ZT_Parameter const*);
using textured_float_strip_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*,
                                               ZT_RGB32 const*, ZT_Parameter const*);
using textured_partial_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, textured_walker const&, ZT_Int_XY);
