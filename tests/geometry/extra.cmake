# The GL call recorder (gl_recorder.cpp): every reference to these entry points in the test
# program, the framework's included, goes through a recording wrapper to the real function.
# The list must match the wrappers there; a name missing on either side fails the link.
foreach(fn glBegin glEnd glVertex3f glNormal3f glTexCoord2f glEnable glDisable glDepthMask
           glBlendFunc glAlphaFunc glPushMatrix glPopMatrix glTranslatef glScalef glLoadMatrixf
           glLightfv glLightModeli glCullFace glFrontFace glPointSize glShadeModel)
  target_link_options(test_${name} PRIVATE "LINKER:--wrap=${fn}")
endforeach()
