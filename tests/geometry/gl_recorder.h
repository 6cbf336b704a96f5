// gl_recorder.h - a test-only recorder of the OpenGL calls the framework makes. The geometry test
// program is linked with the linker's --wrap for each entry point listed in extra.cmake: every
// reference to glEnable and the like lands in a wrapper that appends a record {name, arguments}
// to the active recording and then calls the real function, so Mesa's state stays true and glGet
// still answers. Tests compare the records with tables of the calls the helpers must make.
#pragma once

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace geomtest {

// The GL state read at a glBegin, just before the call reaches OpenGL (glGet is not allowed
// inside a bracket): what the primitive that follows is drawn with.
struct DrawState {
    bool lighting = false, blend = false, alphaTest = false;
    bool depthWrite = false; // GL_DEPTH_WRITEMASK
    int blendSrc = 0, blendDst = 0, alphaFunc = 0;
    float alphaRef = 0;     // GL_ALPHA_TEST_REF, as OpenGL holds it (clamped to 0..1)
    int modelviewDepth = 0; // GL_MODELVIEW_STACK_DEPTH
    float modelview[16] = {};
};

// Field by field, the floats exactly.
bool operator==(const DrawState& a, const DrawState& b);
inline bool operator!=(const DrawState& a, const DrawState& b) {
    return !(a == b);
}
// Prints every field, for failure messages.
std::ostream& operator<<(std::ostream& out, const DrawState& s);

// One recorded call.
struct GLCall {
    std::string name; // the entry point, e.g. "glEnable"
    // The arguments in order: enums, booleans and integers as their values, floats exactly. An
    // array argument contributes its elements (glLightfv: the 4 values of a colour or position,
    // 1 value of a scalar parameter; glLoadMatrixf: the 16 elements).
    std::vector<double> args;
    std::optional<DrawState> state; // set for glBegin only

    GLCall(std::string n, std::vector<double> a = {}) : name(std::move(n)), args(std::move(a)) {}
};

// Prints a call as name(arg, arg, ...), for failure messages.
std::ostream& operator<<(std::ostream& out, const GLCall& call);

// Records every wrapped GL call made while it is alive, from any code in the test program
// (framework and test alike). One recording at a time: constructing a second one while another
// is alive fails the test and records nothing into the second.
class GLRecorder {
public:
    GLRecorder();
    ~GLRecorder();
    GLRecorder(const GLRecorder&) = delete;
    GLRecorder& operator=(const GLRecorder&) = delete;

    // The calls so far, in order.
    const std::vector<GLCall>& calls() const { return calls_; }
    // The calls so far whose name is one of `names`, in order.
    std::vector<GLCall> only(std::initializer_list<const char*> names) const;

private:
    std::vector<GLCall> calls_;
};

// Succeeds when `got` and `want` have the same length and agree call by call: same name, same
// number of arguments, and each argument equal (floats within `ulps` units in the last place of
// the 32-bit float they were passed as; 0: exactly). Otherwise the message names the first call
// that differs and shows the calls around it. Use as EXPECT_TRUE(SameCalls(...)).
::testing::AssertionResult SameCalls(const std::vector<GLCall>& got,
                                     const std::vector<GLCall>& want, int ulps = 0);

// The distance between two 32-bit floats in units in the last place (adjacent floats: 1; +0 and
// -0: 0). A NaN is infinitely far from everything.
long long UlpDistance(float a, float b);

} // namespace geomtest
