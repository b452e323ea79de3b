/*
 * Draws batches of triangle strips, line strips and points with OpenGL on a surfaceless EGL
 * context, and reads colour and depth back for checking. open() must succeed first, since it makes
 * the context current and creates the framebuffer, vertex buffer and texture that the other calls
 * work on. load() then uploads the vertices and sets the GL state and draw ranges, after which
 * draw() can be repeated; a textured batch also needs set_texture() beforehand. Part of the state
 * lives in the GL context, which is current only on the thread that called open(), so the later
 * calls belong on that thread.
 */
#include "bench/peers/llvmpipe_peer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A missing entry point ends the process, unlike the failures in open() that return false, so
// callers use the result without a null test.
template <class F>
F gl_function(char const* name) {
    auto f = reinterpret_cast<F>(eglGetProcAddress(name));
    if (!f) {
        std::fprintf(stderr, "missing GL function %s\n", name);
        std::exit(1);
    }
    return f;
}

}  // namespace

// The GL and EGL types stay in this file, so users of the header need neither library's headers.
// The function pointers are null until open() fetches them.
struct llvmpipe_peer::state {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::string name;
    int32_t width = 0, height = 0;
    GLuint vertex_buffer = 0, texture = 0;
    GLenum mode = GL_TRIANGLE_STRIP;
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    PFNGLGENBUFFERSPROC gen_buffers = nullptr;
    PFNGLBINDBUFFERPROC bind_buffer = nullptr;
    PFNGLBUFFERDATAPROC buffer_data = nullptr;

    // Returns false so that open() can report and leave in one statement.
    bool fail(char const* why) {
        std::fprintf(stderr, "llvmpipe unavailable: %s\n", why);
        return false;
    }
};

llvmpipe_peer::llvmpipe_peer() : s_(new state) {}

// Also cleans up after an open() that stopped halfway, since the handles start as the EGL "none"
// values. The context is released first because EGL puts off destroying one that is still current.
llvmpipe_peer::~llvmpipe_peer() {
    if (s_->display != EGL_NO_DISPLAY) {
        eglMakeCurrent(s_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (s_->context != EGL_NO_CONTEXT) eglDestroyContext(s_->display, s_->context);
        eglTerminate(s_->display);
    }
}

std::string const& llvmpipe_peer::renderer_name() const { return s_->name; }

bool llvmpipe_peer::open(int32_t width, int32_t height) {
    state& s = *s_;
    s.width = width;
    s.height = height;
    // No rasterizer threads: llvmpipe rasterizes on the calling thread, the one core measured.
    setenv("LP_NUM_THREADS", "0", 1);
    // These variables have to be set before EGL is initialised, when Mesa chooses its driver. The
    // final 1 replaces a value already in the environment.
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Without the extension's entry point the default display is used, and EGL_PLATFORM above
    // steers it to the surfaceless platform.
    s.display = get_platform_display ? get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                     : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (s.display == EGL_NO_DISPLAY || !eglInitialize(s.display, nullptr, nullptr)) return s.fail("no EGL display");
    // EGL creates OpenGL ES contexts by default, so this has to come before eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) return s.fail("no desktop GL");
    EGLint const config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // EGL's default attributes ask for window surfaces, so there may be no match on this platform.
    // configs then stays 0 and the context is created without a config.
    eglChooseConfig(s.display, config_attributes, &config, 1, &configs);
    // No attributes means no core profile is requested; the matrix and client-array calls below
    // are not part of one.
    s.context = eglCreateContext(s.display, configs ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (s.context == EGL_NO_CONTEXT) return s.fail("no context");
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) return s.fail("no surfaceless context");
    s.name = reinterpret_cast<char const*>(glGetString(GL_RENDERER));

    auto gen_framebuffers = gl_function<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    auto bind_framebuffer = gl_function<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    auto gen_renderbuffers = gl_function<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    auto bind_renderbuffer = gl_function<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    auto renderbuffer_storage = gl_function<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    auto framebuffer_renderbuffer = gl_function<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    auto check = gl_function<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    s.gen_buffers = gl_function<PFNGLGENBUFFERSPROC>("glGenBuffers");
    s.bind_buffer = gl_function<PFNGLBINDBUFFERPROC>("glBindBuffer");
    s.buffer_data = gl_function<PFNGLBUFFERDATAPROC>("glBufferData");
    GLuint framebuffer = 0, buffers[2] = {0, 0};
    gen_framebuffers(1, &framebuffer);
    // This stays bound from here on, so later draws, clears and reads go to it; a context without
    // a surface has no default framebuffer to draw on.
    bind_framebuffer(GL_FRAMEBUFFER, framebuffer);
    gen_renderbuffers(2, buffers);
    bind_renderbuffer(GL_RENDERBUFFER, buffers[0]);
    renderbuffer_storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    bind_renderbuffer(GL_RENDERBUFFER, buffers[1]);
    renderbuffer_storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    if (check(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return s.fail("framebuffer incomplete");
    s.gen_buffers(1, &s.vertex_buffer);
    glGenTextures(1, &s.texture);

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Window depth comes out as z / 65535, so a point at z 1000 is stored as 1000 in the 16-bit
    // buffer.
    glOrtho(0, width, 0, height, 0, -65535);  // device x and y; z 0 near, 65535 far
    // Equal depths pass, so repeated passes over the same batch still write their pixels.
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearDepth(1.0);
    glClearColor(0, 0, 0, 0);
    // GL's default pads rows to 4 bytes. With 1 they are tightly packed, as the buffers of the
    // readback functions assume: three 16-bit depths take 6 bytes, not 8.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    clear();
    return true;
}

void llvmpipe_peer::set_texture(int32_t side, uint32_t const* words) {
    glBindTexture(GL_TEXTURE_2D, s_->texture);
    // The words' bytes 0 to 3 are blue, green, red and alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_BYTE, words);
    // Only level 0 is supplied, and GL's default minifying filter needs mipmaps; without this line
    // the texture would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Sets each switch both ways, so nothing of the previous batch's state carries over.
void llvmpipe_peer::load(gl_batch const& b) {
    state& s = *s_;
    // One interleaved buffer: x, y, z as floats, the colour as four bytes, u and v.
    struct vertex {
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
    };
    std::vector<vertex> vertices;
    vertices.reserve(b.positions.size());
    for (size_t i = 0; i < b.positions.size(); ++i) {
        ZT_DCI_Point const& p = b.positions[i];
        ZT_RGB32 const c = b.colors[i];
        bool const textured = b.texturing != gl_texturing::none;
        // Bytes 2, 1 and 0 are red, green and blue, so they are swapped into GL's RGBA order.
        // texture_uv is read only for textured batches, as it may be empty otherwise.
        vertices.push_back({float(p.x), float(p.y), float(p.z), {c.b2, c.b1, c.b0, c.b3},
                            textured ? b.texture_uv[2 * i] : 0.0f, textured ? b.texture_uv[2 * i + 1] : 0.0f});
    }
    s.bind_buffer(GL_ARRAY_BUFFER, s.vertex_buffer);
    // glBufferData copies the vertices, so the local vector may go away on return.
    s.buffer_data(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(vertex)), vertices.data(), GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // With a buffer bound, these pointers are byte offsets into it: 0 for x, 12 for the colour and
    // 16 for u.
    glVertexPointer(3, GL_FLOAT, sizeof(vertex), reinterpret_cast<void*>(offsetof(vertex, x)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(vertex), reinterpret_cast<void*>(offsetof(vertex, rgba)));
    if (b.texturing != gl_texturing::none) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(vertex), reinterpret_cast<void*>(offsetof(vertex, u)));
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, b.texturing == gl_texturing::modulate ? GL_MODULATE : GL_REPLACE);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    (b.depth ? glEnable : glDisable)(GL_DEPTH_TEST);
    (b.blend ? glEnable : glDisable)(GL_BLEND);
    glShadeModel(b.gouraud ? GL_SMOOTH : GL_FLAT);
    // The module samples a triangle's rows at their lower edge and its columns at their
    // centres, and draws a dot or line pixel where the point lies in it: GL's centre sampling
    // of the same geometry moved up half a row (and lines and dots half a column right; lines
    // a little more, off the pixels' diamond corners, where GL's line rule drops pixels that
    // the module's run slices draw).
    glMatrixMode(GL_MODELVIEW);
    // glTranslatef multiplies onto the current matrix, so without this reset each load would shift
    // the geometry a further half pixel.
    glLoadIdentity();
    switch (b.primitive) {
    case gl_batch::triangle_strips:
        s.mode = GL_TRIANGLE_STRIP;
        // Row 10 is sampled at y 10.5, which after the shift hits the geometry at y 10, the row's
        // lower edge.
        glTranslatef(0.0f, 0.5f, 0.0f);
        break;
    case gl_batch::line_strips:
        s.mode = GL_LINE_STRIP;
        // A point at x 10 lands at 10.515625, still inside pixel 10.
        glTranslatef(0.5f + 1.0f / 64, 0.5f + 1.0f / 128, 0.0f);
        break;
    case gl_batch::points:
        s.mode = GL_POINTS;
        glTranslatef(0.5f, 0.5f, 0.0f);
        break;
    }
    // Kept as members because draw() reads them on each pass. Both lists need the same length,
    // since draw() takes the number of primitives from firsts.
    s.firsts.assign(b.firsts.begin(), b.firsts.end());
    s.counts.assign(b.counts.begin(), b.counts.end());
}

void llvmpipe_peer::draw() {
    glMultiDrawArrays(s_->mode, s_->firsts.data(), s_->counts.data(), GLsizei(s_->firsts.size()));
    // Waits until the pixels are done; otherwise a timer around draw() could measure only the
    // queueing of commands.
    glFinish();
}

void llvmpipe_peer::clear() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Finishing here keeps the cost of the clear out of the next timed draw.
    glFinish();
}

int64_t llvmpipe_peer::colored_pixels() {
    std::vector<uint8_t> rgba(size_t(s_->width) * s_->height * 4);
    glReadPixels(0, 0, s_->width, s_->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int64_t n = 0;
    // Alpha is left out of the test: 0, 0, 1, 255 counts, while 0, 0, 0, 255 does not, so a pixel
    // drawn in black is not seen.
    for (size_t i = 0; i < rgba.size(); i += 4) n += (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0;
    return n;
}

std::vector<uint16_t> llvmpipe_peer::depths() {
    std::vector<uint16_t> d(size_t(s_->width) * s_->height);
    // GL scales depth to the full 16-bit range, so a cleared pixel at 1.0 reads as 65535.
    glReadPixels(0, 0, s_->width, s_->height, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, d.data());
    return d;
}
