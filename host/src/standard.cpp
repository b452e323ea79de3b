/*
 * Records drawing calls instead of drawing: the draw, fill, clear, read and write routines each
 * turn their arguments into one journal entry and append it to a process-wide list. An entry is
 * started with its action name, renderer and rendition body, filled by the copy helpers, then
 * moved into the list under a mutex that the reading and clearing functions share. Point and
 * colour values are copied, while the caller's pointers are noted beside them as plain addresses.
 * Apart from this stand ZD_Clip, which computes real clip codes, and the two loader functions,
 * which open a renderer module and call its entry point.
 */
#include <zorvav/zorvav.h>

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace {

// Guards journal_entries. It is held just for the append, the copy and the clear; entries are
// built before it is taken.
std::mutex journal_lock;
std::vector<ZT_Journal_Entry> journal_entries;

// The rendition is noted by the body it holds at this moment. ZT_Rendition::set_color may swap
// that body for a clone, so two calls through one rendition can record different bodies.
ZT_Journal_Entry start_entry(char const* action, ZT_Renderer_Data* renderer, ZT_Rendition const& rendition) {
    ZT_Journal_Entry entry;
    entry.action = action;
    entry.renderer = renderer;
    entry.rendition = rendition.body.get();
    return entry;
}

// Takes a point as 12 bytes kept as three words, so 2 points give 6 words and 24 bytes. A point
// type of another size would be copied wrongly.
template <class P>
void copy_points(ZT_Journal_Entry& entry, int32_t count, P const* points) {
    // Count and pointer are stored before the check, so a call with null points or a negative
    // count still shows what was passed, with no words copied.
    entry.count = count;
    entry.points = points;
    if (!points || count <= 0) return;
    // The cast comes before the multiplication so that the product is formed in size_t and not in
    // int32_t.
    entry.point_words.resize(size_t(count) * 3);
    std::memcpy(entry.point_words.data(), points, size_t(count) * 12);
}

// Reads n colours, so the caller must have worked out how many the array holds. With null colours,
// or n of zero or less, no words are added.
void copy_colors(ZT_Journal_Entry& entry, int32_t n, ZT_RGB32 const* colors) {
    entry.colors = colors;
    if (!colors) return;
    for (int32_t i = 0; i < n; ++i) entry.color_words.push_back(colors[i].word());
}

// Takes the entry by value so that callers can move their finished one in; it must not be used by
// them afterwards.
void record(ZT_Journal_Entry entry) {
    std::lock_guard<std::mutex> lock(journal_lock);
    journal_entries.push_back(std::move(entry));
}

// Colours per call: one per triangle (count - 2) or segment (count - 1), one when single.
int32_t colorized_count(int32_t count, int32_t per_primitive_less, bool single) {
    // The count is not looked at here, so a single colour is read even when there are no points.
    if (single) return 1;
    // With 5 points, a less of 2 gives 3 triangles and a less of 1 gives 4 segments. Too few
    // points give 0, never a negative number.
    return count > per_primitive_less ? count - per_primitive_less : 0;
}

}  // namespace

// Hands out a copy made under the lock, so the caller can walk it while other threads record. The
// pointers inside are still those of the original calls, and what they point to may be gone by
// then.
std::vector<ZT_Journal_Entry> zorvav_journal() {
    std::lock_guard<std::mutex> lock(journal_lock);
    return journal_entries;
}

void zorvav_clear_journal() {
    std::lock_guard<std::mutex> lock(journal_lock);
    journal_entries.clear();
}

// #NAME makes the recorded action the function's own name, so renaming a routine also changes what
// readers of the journal see.
#define FLAT_ROUTINE(NAME, POINT)                                                              \
    void NAME(ZT_Renderer_Data* r, ZT_Rendition const& nr, int32_t count, POINT const* points) { \
        auto e = start_entry(#NAME, r, nr);                                                     \
        copy_points(e, count, points);                                                          \
        record(std::move(e));                                                                   \
    }
// Polygons: one colour for the whole polygon, or none.
#define POLYGON_ROUTINE(NAME, POINT)                                                            \
    void NAME(ZT_Renderer_Data* r, ZT_Rendition const& nr, int32_t count, POINT const* points,  \
              ZT_RGB32 const* color) {                                                          \
        auto e = start_entry(#NAME, r, nr);                                                     \
        copy_points(e, count, points);                                                          \
        copy_colors(e, color ? 1 : 0, color);                                                   \
        record(std::move(e));                                                                   \
    }
// LESS is the number of points that complete no primitive of their own: 2 for triangles, 1 for
// segments. It decides how many colours are read from the caller's array unless single is set.
#define COLORIZED_ROUTINE(NAME, POINT, LESS)                                                    \
    void NAME(ZT_Renderer_Data* r, ZT_Rendition const& nr, int32_t count, POINT const* points,  \
              ZT_RGB32 const* colors, bool single) {                                            \
        auto e = start_entry(#NAME, r, nr);                                                     \
        copy_points(e, count, points);                                                          \
        copy_colors(e, colorized_count(count, LESS, single), colors);                           \
        e.single = single;                                                                      \
        record(std::move(e));                                                                   \
    }
// One colour per point. A negative count is recorded as it came but reads no colours.
#define GOURAUD_ROUTINE(NAME, POINT)                                                            \
    void NAME(ZT_Renderer_Data* r, ZT_Rendition const& nr, int32_t count, POINT const* points,  \
              ZT_RGB32 const* colors) {                                                         \
        auto e = start_entry(#NAME, r, nr);                                                     \
        copy_points(e, count, points);                                                          \
        copy_colors(e, count > 0 ? count : 0, colors);                                          \
        record(std::move(e));                                                                   \
    }
// Only points and colours are copied. Parameters, floats and normals are kept as addresses, so
// later changes to those arrays show through the entry, and reading them needs the caller's arrays
// to be still alive.
#define TEXTURED_ROUTINE(NAME, POINT)                                                           \
    void NAME(ZT_Renderer_Data* r, ZT_Rendition const& nr, int32_t count, POINT const* points,  \
              ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats,      \
              ZT_Vector const* normals) {                                                       \
        auto e = start_entry(#NAME, r, nr);                                                     \
        copy_points(e, count, points);                                                          \
        copy_colors(e, count > 0 ? count : 0, colors);                                          \
        e.parameters = parameters;                                                              \
        e.floats = floats;                                                                      \
        e.normals = normals;                                                                    \
        record(std::move(e));                                                                   \
    }

// The 2DI and DCI routines take ZT_DCI_Point, the 2D and DC ones ZT_Point.
FLAT_ROUTINE(ZD_Standard_Draw_2D_Polytriangle, ZT_Point)
FLAT_ROUTINE(ZD_Standard_Draw_DC_Polytriangle, ZT_Point)
FLAT_ROUTINE(ZD_Standard_Draw_2DI_Polytriangle, ZT_DCI_Point)
FLAT_ROUTINE(ZD_Standard_Draw_DCI_Polytriangle, ZT_DCI_Point)
COLORIZED_ROUTINE(ZD_Standard_Draw_2D_Colorized_Polytriangle, ZT_Point, 2)
COLORIZED_ROUTINE(ZD_Standard_Draw_DC_Colorized_Polytriangle, ZT_Point, 2)
COLORIZED_ROUTINE(ZD_Standard_Draw_2DI_Colorized_Polytriangle, ZT_DCI_Point, 2)
COLORIZED_ROUTINE(ZD_Standard_Draw_DCI_Colorized_Polytriangle, ZT_DCI_Point, 2)
GOURAUD_ROUTINE(ZD_Standard_Draw_2D_Gouraud_Polytriangle, ZT_Point)
GOURAUD_ROUTINE(ZD_Standard_Draw_DC_Gouraud_Polytriangle, ZT_Point)
GOURAUD_ROUTINE(ZD_Standard_Draw_2DI_Gouraud_Polytriangle, ZT_DCI_Point)
GOURAUD_ROUTINE(ZD_Standard_Draw_DCI_Gouraud_Polytriangle, ZT_DCI_Point)
TEXTURED_ROUTINE(ZD_Standard_Draw_2D_Textured_Polytriangle, ZT_Point)
TEXTURED_ROUTINE(ZD_Standard_Draw_DC_Textured_Polytriangle, ZT_Point)
TEXTURED_ROUTINE(ZD_Standard_Draw_2DI_Textured_Polytriangle, ZT_DCI_Point)
TEXTURED_ROUTINE(ZD_Standard_Draw_DCI_Textured_Polytriangle, ZT_DCI_Point)
FLAT_ROUTINE(ZD_Standard_Draw_2DI_Polyline, ZT_DCI_Point)
FLAT_ROUTINE(ZD_Standard_Draw_DCI_Polyline, ZT_DCI_Point)
COLORIZED_ROUTINE(ZD_Standard_Draw_2DI_Colorized_Polyline, ZT_DCI_Point, 1)
COLORIZED_ROUTINE(ZD_Standard_Draw_DCI_Colorized_Polyline, ZT_DCI_Point, 1)
GOURAUD_ROUTINE(ZD_Standard_Draw_2DI_Gouraud_Polyline, ZT_DCI_Point)
GOURAUD_ROUTINE(ZD_Standard_Draw_DCI_Gouraud_Polyline, ZT_DCI_Point)
POLYGON_ROUTINE(ZD_Standard_Draw_2D_Polygon, ZT_Point)
POLYGON_ROUTINE(ZD_Standard_Draw_DC_Polygon, ZT_Point)
POLYGON_ROUTINE(ZD_Standard_Draw_2DI_Polygon, ZT_DCI_Point)
POLYGON_ROUTINE(ZD_Standard_Draw_DCI_Polygon, ZT_DCI_Point)

static void record_rectangle_action(char const* name, ZT_Renderer_Data* r, ZT_Rendition const& nr,
                                    ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                                    void const* pixels) {
    auto e = start_entry(name, r, nr);
    // The corners arrive as separate pointers but copy_points needs them side by side. A null
    // corner becomes a value-initialised point, so the entry still has two.
    ZT_DCI_Point corners[2] = {start ? *start : ZT_DCI_Point{}, end ? *end : ZT_DCI_Point{}};
    copy_points(e, 2, corners);
    // Must follow copy_points, which has just stored the address of the local array; without this
    // the entry would keep a pointer into a dead stack frame.
    e.points = start;
    e.row_bytes = row_bytes;
    e.pixels = pixels;
    record(std::move(e));
}

// The last two arguments are not recorded.
void ZD_Standard_Draw_DCI_RGB32_Image(ZT_Renderer_Data* r, ZT_Rendition const& nr, ZT_DCI_Point const* start,
                                      ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t,
                                      ZT_Packing) {
    record_rectangle_action("ZD_Standard_Draw_DCI_RGB32_Image", r, nr, start, end, row_bytes, pixels);
}

void ZD_Standard_Draw_DCI_Index8_Image(ZT_Renderer_Data* r, ZT_Rendition const& nr, ZT_DCI_Point const* start,
                                       ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels) {
    record_rectangle_action("ZD_Standard_Draw_DCI_Index8_Image", r, nr, start, end, row_bytes, pixels);
}

// A null point is recorded with a count of 0, a real one with 1.
void ZD_Default_Draw_DCI_Dot(ZT_Renderer_Data* r, ZT_Rendition const& nr, ZT_DCI_Point const* point,
                             ZT_RGB32 const* color) {
    auto e = start_entry("ZD_Default_Draw_DCI_Dot", r, nr);
    copy_points(e, point ? 1 : 0, point);
    copy_colors(e, color ? 1 : 0, color);
    record(std::move(e));
}

void ZD_Default_Write_Depth_Rows(ZT_Renderer_Data* r, ZT_Rendition const& nr, ZT_DCI_Point const* start,
                                 ZT_DCI_Point const* end, int32_t row_bytes, void const* data) {
    record_rectangle_action("ZD_Default_Write_Depth_Rows", r, nr, start, end, row_bytes, data);
}

// The address of the image handle goes into the entry's pixels field, and the handle itself is
// left untouched, so the caller gets no image from this call.
void ZD_Default_Read_Color_Buffer(ZT_Renderer_Data* r, ZT_Rendition const& nr, ZT_DCI_Point const* top_left,
                                  ZT_DCI_Point const* bottom_right, int32_t const*, ZT_Image_Handle* image) {
    record_rectangle_action("ZD_Default_Read_Color_Buffer", r, nr, top_left, bottom_right, 0, image);
}

void ZD_Default_Read_Depth_Buffer(ZT_Renderer_Data* r, ZT_Rendition const& nr, ZT_DCI_Point const* top_left,
                                  ZT_DCI_Point const* bottom_right, int32_t const*, ZT_Image_Handle* image) {
    record_rectangle_action("ZD_Default_Read_Depth_Buffer", r, nr, top_left, bottom_right, 0, image);
}

void ZD_Default_Fill_DC_Rectangle(ZT_Renderer_Data* r, ZT_Rendition const& nr) {
    record(start_entry("ZD_Default_Fill_DC_Rectangle", r, nr));
}

void ZD_Default_Clear_Depth_Buffer(ZT_Renderer_Data* r, ZT_Rendition const& nr) {
    record(start_entry("ZD_Default_Clear_Depth_Buffer", r, nr));
}

void ZD_Span_DC_Rectangle(ZT_Renderer_Data* r, ZT_Rendition const& nr, int32_t left, int32_t right, int32_t bottom,
                          int32_t top) {
    auto e = start_entry("ZD_Span_DC_Rectangle", r, nr);
    e.rectangle = ZT_Int_Rectangle{left, right, bottom, top};
    record(std::move(e));
}

// Returns count when all points are inside, 0 when all lie beyond one common side, and -1 when
// neither holds. Points on an edge count as inside. For x from 0 to 10, points at x = -5 and -1
// share the left bit and give 0; points at -5 and 20, level with the rectangle, share none and
// give -1, since the line between them may cross it.
int32_t ZD_Clip(ZT_Int_Rectangle const& rect, int32_t count, ZT_DCI_Point const* points, int16_t* codes) {
    // Leaves codes unwritten.
    if (count <= 0) return 0;
    int32_t inside = 0;
    // Starts with all four bits set because each point's code is ANDed in; what survives is a side
    // that every point lies beyond.
    int16_t common = int16_t(ZT_CLIP_LEFT | ZT_CLIP_RIGHT | ZT_CLIP_BOTTOM | ZT_CLIP_TOP);
    for (int32_t i = 0; i < count; ++i) {
        int16_t code = 0;
        if (points[i].x < rect.left) code |= ZT_CLIP_LEFT;
        else if (points[i].x > rect.right) code |= ZT_CLIP_RIGHT;
        if (points[i].y < rect.bottom) code |= ZT_CLIP_BOTTOM;
        else if (points[i].y > rect.top) code |= ZT_CLIP_TOP;
        codes[i] = code;
        common &= code;
        if (code == 0) ++inside;
    }
    // Has to come before the last return: with all points inside, common is 0 and the result would
    // be -1.
    if (inside == count) return count;
    if (common != 0) return 0;
    return -1;
}

ZT_Renderer_Entry zorvav_module_entry(char const* path, std::string* error) {
    // RTLD_NOW makes unresolved symbols fail here and not at a later call. RTLD_LOCAL keeps the
    // module's names out of the lookups of others, which matters when several modules export
    // ZD_Renderer. The module is left open, so the returned entry stays callable.
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        if (error) *error = dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<ZT_Renderer_Entry>(dlsym(module, "ZD_Renderer"));
    if (!entry && error) *error = std::string("no ZD_Renderer in ") + path;
    return entry;
}

// On success error is not written, so a caller should test the returned pointer and not the
// string. The entry gets the address of the local parent, so if it changes that pointer the caller
// does not see it.
ZT_Renderer_Data* zorvav_load_renderer(char const* path, ZT_Renderer_Data* parent, std::string* error) {
    ZT_Renderer_Entry entry = zorvav_module_entry(path, error);
    if (!entry) return nullptr;
    ZT_Renderer_Data* renderer = entry(&parent);
    if (!renderer && error) *error = "ZD_Renderer made no renderer";
    return renderer;
}
