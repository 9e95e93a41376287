# Installation and packages.
#
#   cmake --install build [--prefix DIR]   the programs, the README, the demo job
#   cd build && cpack                      Linux: a .deb and a .tar.gz;
#                                          Windows: a .zip
#
# On Linux the programs go to bin and the documents to share/doc/quendrix; the
# Windows zip holds everything in one folder, as Windows users expect.
include(GNUInstallDirs)
if(WIN32)
  set(QUENDRIX_INSTALL_BINDIR .)
  set(QUENDRIX_INSTALL_DOCDIR .)
else()
  set(QUENDRIX_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(QUENDRIX_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quendrix)
endif()

install(TARGETS quendrix quendrix-view RUNTIME DESTINATION ${QUENDRIX_INSTALL_BINDIR})
install(FILES README.md DESTINATION ${QUENDRIX_INSTALL_DOCDIR})
install(DIRECTORY examples/demo DESTINATION ${QUENDRIX_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME quendrix)
set(CPACK_PACKAGE_VENDOR Quendrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Converts Windows bitmaps into one file of 1-bit column-major pictures")
set(CPACK_PACKAGE_DESCRIPTION
    "quendrix turns the 1, 4 and 8-bit Windows bitmaps that a job directory's \
Tavik.cmd lists into one Image.img of 1-bit pictures laid out column by \
column, for print heads and small displays. quendrix-view shows what an \
Image.img holds.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# The programs are stripped on their way into a package.
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x64)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quendrix developers <quendrix@localhost>")
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # The run-time libraries' packages (C and C++ run-times, libpng), as
  # dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
