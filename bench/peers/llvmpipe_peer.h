// Mesa's llvmpipe as a peer: one rasterizing thread, EGL surfaceless, an offscreen framebuffer
// of an RGBA8 colour and a 16-bit depth renderbuffer, depth test GL_LEQUAL, blending by source
// alpha, one 256 by 256 texture sampled nearest with repeat. Built only where EGL and GL are
// found.
#pragma once
#include <zorvav/zorvav.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class gl_texturing { none, modulate, replace };

// What one pass of a workload hands GL: primitives of one kind (triangle strips, line strips
// or points), drawn by one glMultiDrawArrays from vertex buffers loaded once.
struct gl_batch {
    enum kind { triangle_strips, line_strips, points } primitive = triangle_strips;
    std::vector<ZT_DCI_Point> positions;
    std::vector<ZT_RGB32> colors;      // one per position
    std::vector<float> texture_uv;     // two per position when textured
    std::vector<int32_t> firsts, counts;
    bool gouraud = true;               // else flat: each primitive in its first vertex's colour
    bool depth = false;
    bool blend = false;
    gl_texturing texturing = gl_texturing::none;
};

class llvmpipe_peer {
public:
    llvmpipe_peer();
    ~llvmpipe_peer();
    llvmpipe_peer(llvmpipe_peer const&) = delete;
    llvmpipe_peer& operator=(llvmpipe_peer const&) = delete;

    // Opens the context and its framebuffer; false (with a message on stderr) where llvmpipe
    // cannot be had.
    bool open(int32_t width, int32_t height);
    std::string const& renderer_name() const;

    // The texture of the textured workloads: side by side 32-bit words in the module's byte
    // order (bytes 2, 1, 0 red, green, blue; byte 3 alpha), rows in memory order.
    void set_texture(int32_t side, uint32_t const* words);
    // Loads a batch into the vertex buffers and sets the state it draws with.
    void load(gl_batch const& batch);
    // One pass over the loaded batch, finished.
    void draw();
    // Colour to 0 and depth to far.
    void clear();
    // Pixels whose red, green or blue is not 0, and the depth buffer's values (0 to 65535).
    int64_t colored_pixels();
    std::vector<uint16_t> depths();

private:
    struct state;
    std::unique_ptr<state> s_;
};
