// Peer comparison: the triangle workloads of bench/bench_triangles.cpp drawn by this module and
// by Mesa's llvmpipe on one thread (EGL surfaceless, an RGBA8 colour and a 16-bit depth
// renderbuffer, GL_LEQUAL, vertex colours), timed in the same run. Prints both rates and our
// rate over theirs.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/triangle_workloads.h"
#include "triangles_direct/triangles_direct.h"

namespace {

constexpr int32_t width = 1024, height = 768;

// Seconds per pass of f: the best of `rounds` rounds, each of passes adding up to at least
// min_seconds (the best round is the one least disturbed by other work on the machine).
double seconds_per_pass(std::function<void()> const& f, int rounds = 5, double min_seconds = 0.1) {
    using clock = std::chrono::steady_clock;
    // This pass is not counted, so first-use costs such as cold caches stay out of the rounds.
    f();  // warm up
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        int64_t passes = 0;
        auto start = clock::now();
        double elapsed = 0;
        // The body runs before the test, so passes is at least 1 when it divides below. A 30 ms
        // pass with the default 0.1 s runs 4 times, and 120 ms / 4 gives 30 ms.
        do {
            f();
            ++passes;
            elapsed = std::chrono::duration<double>(clock::now() - start).count();
        } while (elapsed < min_seconds);
        best = std::min(best, elapsed / double(passes));
    }
    return best;
}

template <class F>
F gl_function(char const* name) {
    // A null entry point ends the process here, so callers use the result unchecked. std::exit
    // does not unwind the caller, so the context's destructor does not run then.
    auto f = reinterpret_cast<F>(eglGetProcAddress(name));
    if (!f) {
        std::fprintf(stderr, "missing GL function %s\n", name);
        std::exit(1);
    }
    return f;
}

// An llvmpipe context drawing into an offscreen framebuffer of width by height.
class llvmpipe_context {
public:
    // Each handle is stored in its member as soon as it is obtained, so after a failure part way
    // the destructor still releases what exists.
    bool open() {
        // These must be set before EGL is initialised, because Mesa reads them while loading its
        // driver. The last argument replaces any value the caller's environment already has.
        setenv("LP_NUM_THREADS", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("EGL_PLATFORM", "surfaceless", 1);
        // This is an extension entry point and may be null; eglGetDisplay then picks the platform
        // from EGL_PLATFORM set above.
        auto get_platform_display =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display_ = get_platform_display ? get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                        : eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return fail("no EGL display");
        // EGL's default API is OpenGL ES, which lacks the matrix stack and glOrtho used below, so
        // this has to come before eglCreateContext.
        if (!eglBindAPI(EGL_OPENGL_API)) return fail("no desktop GL");
        EGLint const config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        // Stays 0 if no config matches, and the context is then requested without one.
        EGLint configs = 0;
        eglChooseConfig(display_, config_attributes, &config, 1, &configs);
        context_ = eglCreateContext(display_, configs ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
        if (context_ == EGL_NO_CONTEXT) return fail("no context");
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return fail("no surfaceless context");
        renderer_name = reinterpret_cast<char const*>(glGetString(GL_RENDERER));

        // The framebuffer functions are looked up and called only once the context is current. The
        // framebuffer stays bound after open returns, so draw renders into it without binding
        // anything.
        auto gen_framebuffers = gl_function<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        auto bind_framebuffer = gl_function<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        auto gen_renderbuffers = gl_function<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
        auto bind_renderbuffer = gl_function<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
        auto renderbuffer_storage = gl_function<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
        auto framebuffer_renderbuffer = gl_function<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
        auto check = gl_function<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        GLuint framebuffer = 0, buffers[2] = {0, 0};
        gen_framebuffers(1, &framebuffer);
        bind_framebuffer(GL_FRAMEBUFFER, framebuffer);
        gen_renderbuffers(2, buffers);
        bind_renderbuffer(GL_RENDERBUFFER, buffers[0]);
        renderbuffer_storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
        bind_renderbuffer(GL_RENDERBUFFER, buffers[1]);
        renderbuffer_storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        if (check(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("framebuffer incomplete");

        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With near 0 and far -65535, z maps to 2z / 65535 - 1: z 0 gives -1 (window depth 0) and
        // z 65535 gives 1 (window depth 1). Depths thus keep the module's direction, smaller being
        // nearer, and span the 16-bit buffer.
        glOrtho(0, width, 0, height, 0, -65535);  // z 0 near, 65535 far
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A fragment at exactly the stored depth passes, so repeating a batch over its own depths
        // still writes pixels; GL_LESS would reject them.
        glDepthFunc(GL_LEQUAL);
        glShadeModel(GL_SMOOTH);
        glClearDepth(1.0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }
    // The context is released from the thread first, since EGL puts off destroying a context that
    // is still current.
    ~llvmpipe_context() {
        if (display_ != EGL_NO_DISPLAY) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
            eglTerminate(display_);
        }
    }

    // The batch as arrays of float positions and byte colours, one triangle strip per strip,
    // drawn by one glMultiDrawArrays (the cheapest submission GL offers for many strips).
    void load(strip_batch const& b, bool per_vertex_color, bool depth) {
        // GL keeps only the addresses of the position and colour arrays and reads them at each
        // draw. They are members for that reason, and must not change between this call and the
        // last draw that uses them.
        positions_.clear();
        colors_.clear();
        for (size_t i = 0; i < b.points.size(); ++i) {
            positions_.insert(positions_.end(), {float(b.points[i].x), float(b.points[i].y), float(b.points[i].z)});
            // Flat batches repeat the first colour for every point, so colors needs at least one
            // entry; otherwise it needs one per point.
            ZT_RGB32 c = per_vertex_color ? b.colors[i] : b.colors[0];
            // GL reads the four bytes as red, green, blue, alpha, so b2 goes first: b0 0x20, b1
            // 0x40, b2 0xC0 becomes C0 40 20 FF. b3 is ignored and alpha is opaque.
            colors_.insert(colors_.end(), {c.b2, c.b1, c.b0, 255});
        }
        firsts_.clear();
        counts_.clear();
        for (int32_t s = 0; s < b.strips; ++s) {
            // Strips lie back to back with equal lengths: with 18 points each, strip 3 starts at
            // point 54.
            firsts_.push_back(s * b.strip_points);
            counts_.push_back(b.strip_points);
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions_.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors_.data());
        if (depth) {
            glEnable(GL_DEPTH_TEST);
        } else {
            // Turning the test off also stops depth writes, although the depth renderbuffer stays
            // attached.
            glDisable(GL_DEPTH_TEST);
        }
        glShadeModel(per_vertex_color ? GL_SMOOTH : GL_FLAT);
    }
    void draw() {
        glMultiDrawArrays(GL_TRIANGLE_STRIP, firsts_.data(), counts_.data(), GLsizei(firsts_.size()));
        // Waits until the pixels are drawn; without it the clock could stop while work is still
        // queued.
        glFinish();
    }

    std::string renderer_name;

private:
    bool fail(char const* why) {
        std::fprintf(stderr, "llvmpipe unavailable: %s\n", why);
        return false;
    }
    // The two "no" values tell the destructor what was never created.
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::vector<float> positions_;
    std::vector<uint8_t> colors_;
    std::vector<GLint> firsts_;
    std::vector<GLsizei> counts_;
};

enum class shading { flat, gouraud };

// Makes one module call per strip, where the peer submits the whole batch at once. The flat
// functions take no colour array: their colour is the rendition's, which main sets beforehand.
void draw_ours(bench_renderer& r, strip_batch const& b, shading s, bool depth) {
    for (int32_t i = 0; i < b.strips; ++i) {
        ZT_DCI_Point const* p = b.points.data() + i * b.strip_points;
        ZT_RGB32 const* c = b.colors.data() + i * b.strip_points;
        if (s == shading::flat) {
            (depth ? draw_dci_polytriangle_direct_depth : draw_dci_polytriangle_direct)(r.renderer, r.rendition, b.strip_points, p);
        } else {
            (depth ? draw_dci_gouraud_polytriangle_direct_depth : draw_dci_gouraud_polytriangle_direct)(
                r.renderer, r.rendition, b.strip_points, p, c);
        }
    }
}

}  // namespace

int main() {
    llvmpipe_context gl;
    if (!gl.open()) return 1;
    std::printf("peer: %s, one thread, %d x %d\n", gl.renderer_name.c_str(), width, height);
    std::printf("%-34s %14s %14s %8s\n", "workload", "ours Mpix/s", "peer Mpix/s", "ratio");
    struct workload {
        std::string name;
        strip_batch batch;
        shading s;
        bool depth;
    };
    std::vector<workload> workloads;
    for (bool depth : {false, true}) {
        workloads.push_back({std::string("full window flat") + (depth ? " depth" : ""), full_window_strip(width, height), shading::flat, depth});
        workloads.push_back({std::string("full window gouraud") + (depth ? " depth" : ""), full_window_strip(width, height), shading::gouraud, depth});
    }
    for (int32_t pixels : {2, 8, 32, 128, 512, 2048})
        workloads.push_back({"strip16 gouraud depth " + std::to_string(pixels) + " px", small_triangle_strips(width, height, pixels),
                             shading::gouraud, true});
    for (workload const& w : workloads) {
        bench_renderer ours(width, height, w.depth);
        // The same first colour that load repeats for a flat batch, so both sides draw flat strips
        // alike.
        ours.rendition->color->color = w.batch.colors[0];
        double our_seconds = seconds_per_pass([&] { draw_ours(ours, w.batch, w.s, w.depth); });
        // Converting the batch to GL arrays happens outside the timed function, so the peer's rate
        // covers drawing and the finish only.
        gl.load(w.batch, w.s == shading::gouraud, w.depth);
        double peer_seconds = seconds_per_pass([&] { gl.draw(); });
        // Millions of pixels per second: 786432 pixels in 0.5 ms is 1572.9. Both sides divide the
        // same pixel count, so the ratio depends on the times alone, and above 1 means ours is
        // faster.
        double ours_rate = double(w.batch.pixels) / our_seconds / 1e6;
        double peer_rate = double(w.batch.pixels) / peer_seconds / 1e6;
        std::printf("%-34s %14.1f %14.1f %8.2f\n", w.name.c_str(), ours_rate, peer_rate, ours_rate / peer_rate);
    }
    return 0;
}
