// gl_recorder.cpp - the wrappers behind GLRecorder and the comparison of recorded calls.
#include "gl_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>

#include <GL/gl.h>

namespace geomtest {

namespace {

std::vector<GLCall>* g_recording = nullptr;

template <typename... Args> void Note(const char* name, Args... args) {
    if (g_recording)
        g_recording->push_back(GLCall(name, {static_cast<double>(args)...}));
}

void NoteArray(const char* name, std::vector<double> head, const GLfloat* values, int count) {
    if (!g_recording)
        return;
    for (int i = 0; i < count; ++i)
        head.push_back(values[i]);
    g_recording->push_back(GLCall(name, std::move(head)));
}

// How many values glLightfv reads for `pname`.
int LightValueCount(GLenum pname) {
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

DrawState ReadDrawState() {
    DrawState s;
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.blend = glIsEnabled(GL_BLEND);
    s.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    s.depthWrite = mask;
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &s.alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &s.alphaRef);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    return s;
}

} // namespace

// The wrappers. Each records its call, then hands it to the real entry point. The list of
// wrapped names in extra.cmake must match these: a name missing on either side fails the link.
extern "C" {

// A wrapper that records its name and its scalar arguments as they are.
#define VELVIX_RECORDED(name, params, ...)                                                         \
    void __real_##name params;                                                                     \
    void __wrap_##name params {                                                                    \
        Note(#name, ##__VA_ARGS__);                                                                \
        __real_##name(__VA_ARGS__);                                                                \
    }

VELVIX_RECORDED(glEnd, ())
VELVIX_RECORDED(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
VELVIX_RECORDED(glNormal3f, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
VELVIX_RECORDED(glTexCoord2f, (GLfloat s, GLfloat t), s, t)
VELVIX_RECORDED(glEnable, (GLenum cap), cap)
VELVIX_RECORDED(glDisable, (GLenum cap), cap)
VELVIX_RECORDED(glDepthMask, (GLboolean flag), flag)
VELVIX_RECORDED(glBlendFunc, (GLenum src, GLenum dst), src, dst)
VELVIX_RECORDED(glAlphaFunc, (GLenum func, GLclampf ref), func, ref)
VELVIX_RECORDED(glPushMatrix, ())
VELVIX_RECORDED(glPopMatrix, ())
VELVIX_RECORDED(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
VELVIX_RECORDED(glScalef, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
VELVIX_RECORDED(glLightModeli, (GLenum pname, GLint param), pname, param)
VELVIX_RECORDED(glCullFace, (GLenum mode), mode)
VELVIX_RECORDED(glFrontFace, (GLenum mode), mode)
VELVIX_RECORDED(glPointSize, (GLfloat size), size)
VELVIX_RECORDED(glShadeModel, (GLenum mode), mode)
#undef VELVIX_RECORDED

// glBegin also records the state the primitive will be drawn with.
void __real_glBegin(GLenum mode);
void __wrap_glBegin(GLenum mode) {
    if (g_recording) {
        GLCall call("glBegin", {static_cast<double>(mode)});
        call.state = ReadDrawState();
        g_recording->push_back(std::move(call));
    }
    __real_glBegin(mode);
}

// The array arguments are recorded element by element.
void __real_glLoadMatrixf(const GLfloat* m);
void __wrap_glLoadMatrixf(const GLfloat* m) {
    NoteArray("glLoadMatrixf", {}, m, 16);
    __real_glLoadMatrixf(m);
}
void __real_glLightfv(GLenum light, GLenum pname, const GLfloat* params);
void __wrap_glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    NoteArray("glLightfv", {static_cast<double>(light), static_cast<double>(pname)}, params,
              LightValueCount(pname));
    __real_glLightfv(light, pname, params);
}

} // extern "C"

std::ostream& operator<<(std::ostream& out, const GLCall& call) {
    out << call.name << '(';
    for (size_t i = 0; i < call.args.size(); ++i) {
        const double a = call.args[i];
        out << (i ? ", " : "");
        if (a == std::floor(a) && std::fabs(a) >= 0x200) // an enum: hexadecimal reads better
            out << "0x" << std::hex << static_cast<long long>(a) << std::dec;
        else // every argument reached OpenGL as a float or an integer
            out << std::setprecision(9) << static_cast<float>(a);
    }
    return out << ')';
}

bool operator==(const DrawState& a, const DrawState& b) {
    return a.lighting == b.lighting && a.blend == b.blend && a.alphaTest == b.alphaTest &&
           a.depthWrite == b.depthWrite && a.blendSrc == b.blendSrc && a.blendDst == b.blendDst &&
           a.alphaFunc == b.alphaFunc && a.alphaRef == b.alphaRef &&
           a.modelviewDepth == b.modelviewDepth &&
           std::equal(a.modelview, a.modelview + 16, b.modelview);
}

std::ostream& operator<<(std::ostream& out, const DrawState& s) {
    out << std::boolalpha << "{lighting " << s.lighting << ", blend " << s.blend << ", alpha test "
        << s.alphaTest << ", depth write " << s.depthWrite << std::hex << ", blend 0x" << s.blendSrc
        << ", 0x" << s.blendDst << ", alpha func 0x" << s.alphaFunc << std::dec
        << std::setprecision(9) << " ref " << s.alphaRef << ", modelview depth " << s.modelviewDepth
        << ", modelview";
    for (float m : s.modelview)
        out << ' ' << m;
    return out << '}';
}

GLRecorder::GLRecorder() {
    if (g_recording) {
        ADD_FAILURE() << "a GL recording is already running";
        return;
    }
    g_recording = &calls_;
}

GLRecorder::~GLRecorder() {
    if (g_recording == &calls_)
        g_recording = nullptr;
}

std::vector<GLCall> GLRecorder::only(std::initializer_list<const char*> names) const {
    std::vector<GLCall> out;
    for (const GLCall& call : calls_)
        if (std::any_of(names.begin(), names.end(), [&](const char* n) { return call.name == n; }))
            out.push_back(call);
    return out;
}

long long UlpDistance(float a, float b) {
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<long long>::max();
    // Map the floats onto integers that are ordered like them, with +0 and -0 both at 0.
    auto ordered = [](float f) {
        int32_t i;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? -static_cast<long long>(i & 0x7fffffff) : static_cast<long long>(i);
    };
    const long long d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

namespace {

bool SameCall(const GLCall& a, const GLCall& b, int ulps) {
    if (a.name != b.name || a.args.size() != b.args.size())
        return false;
    for (size_t i = 0; i < a.args.size(); ++i)
        if (a.args[i] != b.args[i] &&
            UlpDistance(static_cast<float>(a.args[i]), static_cast<float>(b.args[i])) > ulps)
            return false;
    return true;
}

} // namespace

::testing::AssertionResult SameCalls(const std::vector<GLCall>& got,
                                     const std::vector<GLCall>& want, int ulps) {
    const size_t common = std::min(got.size(), want.size());
    size_t first = 0;
    while (first < common && SameCall(got[first], want[first], ulps))
        ++first;
    if (first == common && got.size() == want.size())
        return ::testing::AssertionSuccess();

    std::ostringstream msg;
    msg << "GL calls differ at call " << first << " of " << want.size() << " expected ("
        << got.size() << " made)\n";
    const size_t from = first < 3 ? 0 : first - 3;
    for (size_t i = from; i < first + 4 && (i < got.size() || i < want.size()); ++i) {
        msg << (i == first ? " -> " : "    ") << i << "  expected: ";
        if (i < want.size())
            msg << want[i];
        else
            msg << "(none)";
        msg << "\n        made:     ";
        if (i < got.size())
            msg << got[i];
        else
            msg << "(none)";
        msg << '\n';
    }
    return ::testing::AssertionFailure() << msg.str();
}

} // namespace geomtest
