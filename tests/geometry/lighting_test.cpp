// lighting_test.cpp - the lighting helpers: the GL calls each one makes, in order, and their
// effect read back from OpenGL (light set-up, moving a light and its marker point, two-sided
// lighting and the culling set-up).
#include "gl_fixture.h"
#include "gl_recorder.h"

#include <GL/gl.h>

using namespace velvix;

namespace geomtest {
namespace {

class LightingTest : public GLTest {};

void ExpectLight(GLenum light, GLenum what, float a, float b, float c, float d) {
    GLfloat v[4] = {};
    glGetLightfv(light, what, v);
    EXPECT_FLOAT_EQ(v[0], a);
    EXPECT_FLOAT_EQ(v[1], b);
    EXPECT_FLOAT_EQ(v[2], c);
    EXPECT_FLOAT_EQ(v[3], d);
}

void ExpectCurrent(GLenum what, float a, float b, float c) {
    GLfloat v[4] = {};
    glGetFloatv(what, v);
    EXPECT_FLOAT_EQ(v[0], a);
    EXPECT_FLOAT_EQ(v[1], b);
    EXPECT_FLOAT_EQ(v[2], c);
}

TEST_F(LightingTest, SetGLLightConfiguresAndSwitchesOnTheLight) {
    SetGLLight(GL_LIGHT0, 0, 0, 0, 0.1f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(LightPosition[3], 0.1f);
    ExpectLight(GL_LIGHT0, GL_AMBIENT, 0.5f, 0.5f, 0.5f, 1);
    ExpectLight(GL_LIGHT0, GL_DIFFUSE, 1, 1, 1, 1);
    ExpectLight(GL_LIGHT0, GL_SPECULAR, 1, 1, 1, 1);
    ExpectLight(GL_LIGHT0, GL_POSITION, 0, 0, 0, 0.1f);

    // The colours are read when the light is set up, so a host can change them first.
    const float saved = DiffuseLight[1];
    DiffuseLight[1] = 0.25f;
    glTranslatef(1, 0, 0); // positions are taken in the current modelview frame
    SetGLLight(GL_LIGHT2, 1, 2, 3, 1);
    DiffuseLight[1] = saved;
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    ExpectLight(GL_LIGHT2, GL_DIFFUSE, 1, 0.25f, 1, 1);
    ExpectLight(GL_LIGHT2, GL_POSITION, 2, 2, 3, 1);
    EXPECT_EQ(LightPosition[0], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LightingTest, EachHelperMakesExactlyItsCallsInOrder) {
    struct Case {
        const char* what;
        void (*helper)();
        std::vector<GLCall> calls;
        std::vector<float> position; // LightPosition afterwards; empty: left alone
    } cases[] = {
        {"TwoSideOn", TwoSideOn, {{"glLightModeli", {GL_LIGHT_MODEL_TWO_SIDE, 1}}}, {}},
        {"TwoSideOff", TwoSideOff, {{"glLightModeli", {GL_LIGHT_MODEL_TWO_SIDE, 0}}}, {}},
        {"LightingOn", LightingOn, {{"glEnable", {GL_LIGHTING}}}, {}},
        {"LightingOff", LightingOff, {{"glDisable", {GL_LIGHTING}}}, {}},
        {"SetGLRefractive",
         SetGLRefractive,
         {{"glEnable", {GL_CULL_FACE}}, {"glCullFace", {GL_BACK}}, {"glFrontFace", {GL_CCW}}},
         {}},
        // Lighting on first, then the colours, then the light itself, and its position last.
        {"SetGLLight",
         [] { SetGLLight(GL_LIGHT1, 1.5f, -2, 3, 0); },
         {{"glEnable", {GL_LIGHTING}},
          {"glLightfv", {GL_LIGHT1, GL_AMBIENT, 0.5, 0.5, 0.5, 1}},
          {"glLightfv", {GL_LIGHT1, GL_DIFFUSE, 1, 1, 1, 1}},
          {"glLightfv", {GL_LIGHT1, GL_SPECULAR, 1, 1, 1, 1}},
          {"glEnable", {GL_LIGHT1}},
          {"glLightfv", {GL_LIGHT1, GL_POSITION, 1.5, -2, 3, 0}}},
         {1.5f, -2, 3, 0}},
        // Without a size the light only moves: no marker, no point size, no switching on.
        {"PutGLPointLight, size 0",
         [] { PutGLPointLight(GL_LIGHT2, 0, 4, 5, 6, 1); },
         {{"glLightfv", {GL_LIGHT2, GL_POSITION, 4, 5, 6, 1}}},
         {4, 5, 6, 1}},
        // The marker's normal comes before its vertex, which lies at (LX, LY, LZ) whatever LVal.
        {"PutGLPointLight, size 5",
         [] { PutGLPointLight(GL_LIGHT0, 5, 1, 2, 3, 4); },
         {{"glLightfv", {GL_LIGHT0, GL_POSITION, 1, 2, 3, 4}},
          {"glPointSize", {5}},
          {"glBegin", {GL_POINTS}},
          {"glNormal3f", {0, 0, 1}},
          {"glVertex3f", {1, 2, 3}},
          {"glEnd"}},
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (float& p : LightPosition)
            p = -9;
        GLRecorder recorder;
        c.helper();
        EXPECT_TRUE(SameCalls(recorder.calls(), c.calls));
        const std::vector<float> position(LightPosition, LightPosition + 4);
        EXPECT_EQ(position, c.position.empty() ? std::vector<float>(4, -9) : c.position);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(LightingTest, PutGLPointLightWithSizeDrawsItsMarkerThroughTheCaptureLayer) {
    glNormal3f(1, 0, 0); // not the marker's normal, so the call must set it
    const auto drawn = Feedback([] { PutGLPointLight(GL_LIGHT0, 5, 1, 2, 3, 0); });
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Token, GL_POINT_TOKEN);
    EXPECT_NEAR(drawn[0].V[0].X, 1, 1e-4);
    EXPECT_NEAR(drawn[0].V[0].Y, 2, 1e-4);
    EXPECT_NEAR(drawn[0].V[0].Z, 3, 1e-4);
    ExpectLight(GL_LIGHT0, GL_POSITION, 1, 2, 3, 0); // directional
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 5.0f);
    ExpectCurrent(GL_CURRENT_NORMAL, 0, 0, 1);

    // The marker is geometry like any other: the capture layer sees it (and can suppress it).
    const auto recorded = Record([] { PutGLPointLight(GL_LIGHT0, 5, 7, 8, 9, 2); });
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].X, 7.0f);
    EXPECT_EQ(recorded[0].Z, 9.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LightingTest, SwitchesAndCulling) {
    GLint twoSide = -1;
    TwoSideOn();
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    EXPECT_EQ(twoSide, GL_TRUE);
    TwoSideOff();
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    EXPECT_EQ(twoSide, GL_FALSE);

    LightingOn();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    LightingOff();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    SetGLRefractive();
    GLint cull = 0, front = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(cull, GL_BACK);
    EXPECT_EQ(front, GL_CCW);
}

} // namespace
} // namespace geomtest
