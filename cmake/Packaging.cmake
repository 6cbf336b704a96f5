# Packaging.cmake - `cpack` in a build directory packs what `cmake --install` installs (the static
# library, the headers, the CMake package and velvix.pc) into a .deb and a .tar.gz; on Windows
# into a .zip.
#
# The .deb is a development package, libvelvix-dev, installed under /usr. A host links the static
# library into its own program, so the package depends on the -dev packages of every library
# that velvix.pc names and that the CMake package looks for, and on pkg-config, which both use.
# The .tar.gz holds the same tree without a prefix, to unpack anywhere.

set(CPACK_PACKAGE_NAME velvix)
set(CPACK_PACKAGE_VENDOR "Velvix")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Small OpenGL framework for programs that own one window (static library and headers)")
set(VELVIX_PACKAGE_CONTACT "Velvix developers <velvix@example.org>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_PACKAGE_CONTACT "${VELVIX_PACKAGE_CONTACT}")
set(CPACK_STRIP_FILES OFF) # the library keeps its debugging information for host programs

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_PACKAGE_NAME libvelvix-dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Velvix creates one window and its OpenGL rendering context, runs the message pump, keeps
keyboard, mouse and camera state, loads TGA and BMP pictures into texture slots and offers
drawing helpers, a status bar and image buttons, on X11 and GLX.

This package holds the static library, the headers, the CMake package (find_package(Velvix))
and the pkg-config file (velvix.pc).")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libx11-dev, libxrandr-dev, libxext-dev, libxft-dev, libxrender-dev, libxcursor-dev, \
libfontconfig-dev, libgl-dev, libglu1-mesa-dev | libglu-dev, libpixman-1-dev, pkg-config")
# What a host program needs when it runs: a GL driver and the font of the status bar and the
# message boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libglx-mesa0, fonts-dejavu-core")

include(CPack)
