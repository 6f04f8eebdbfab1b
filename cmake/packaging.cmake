# Packages, made by CPack from the install rules (the "package" target):
# a Debian package from a Linux build, odecompare_<version>_<arch>.deb, and a
# zip with the .exe, a read-me and the licence from the Windows build.
# The version is the project's.  The .deb's architecture is CPack's own
# (dpkg --print-architecture), or a cross build's target's, and its
# dependencies are computed by dpkg-shlibdeps from the programs' shared
# libraries, so nothing here depends on the processor.
include_guard(GLOBAL)
include(GNUInstallDirs)
find_program(ODECOMPARE_GZIP gzip)

set(CPACK_PACKAGE_NAME odecompare)
set(CPACK_PACKAGE_VENDOR "the odecompare developers")
set(ODECOMPARE_MAINTAINER "odecompare developers <odecompare@example.org>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${ODECOMPARE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Euler, Euler-Cauchy and Runge-Kutta methods side by side for y' = xy")
set(CPACK_PACKAGE_DESCRIPTION [[
odecompare solves the initial value problem y' = x*y, y(a) = y0 on a uniform
grid of m steps by Euler's method, the Euler-Cauchy method and the classical
fourth-order Runge-Kutta method, and prints the three approximations side by
side in a text table. It is meant for students and teachers of numerical
methods; its dialogue is in Russian.

Every real is an 80-bit extended value and every operation is rounded once,
so the digits are the same to the last one on every run.

odecompare-study runs odecompare for a series of step counts, reports each
method's error against the exact solution and the observed orders, and
draws them with gnuplot.]])
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack_checks.cmake")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # Windows' own line ends, so that Notepad shows the files right.
  configure_file("${packaging}/windows/README.txt.in" README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file("${PROJECT_SOURCE_DIR}/LICENSE" LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES "${PROJECT_BINARY_DIR}/README.txt" "${PROJECT_BINARY_DIR}/LICENSE.txt" DESTINATION .)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ODECOMPARE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # odecompare-study draws its pictures with gnuplot; its text report needs none.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot")
  # A cross build's package is for its target: the Debian architecture of
  # the compiler's GNU system type (CPack's own guess is the build machine's).
  if(CMAKE_CROSSCOMPILING AND NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -dumpmachine
                    OUTPUT_VARIABLE target_type OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND dpkg-architecture -t "${target_type}" -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE target_architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(target_architecture)
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${target_architecture}")
    endif()
  endif()
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  # Debian's copyright file, in its machine-readable form, from LICENSE:
  # the copyright line and the licence text below it (Expat is Debian's
  # name for the MIT licence).
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${licence}")
  set(ODECOMPARE_COPYRIGHT "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*\nCopyright \\(c\\) [^\n]+\n\n" "" licence "${licence}")
  string(STRIP "${licence}" licence)
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " licence "${licence}")
  set(ODECOMPARE_LICENSE_TEXT " ${licence}")
  configure_file("${packaging}/debian/copyright.in" debian/copyright @ONLY)

  # A native package's changelog: one entry, for this version.  Its date
  # is the configure time, or SOURCE_DATE_EPOCH where that is set.
  string(TIMESTAMP ODECOMPARE_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file("${packaging}/debian/changelog.in" debian/changelog @ONLY)
  set(changelog "${PROJECT_BINARY_DIR}/debian/changelog")
  if(ODECOMPARE_GZIP)
    execute_process(COMMAND "${ODECOMPARE_GZIP}" -9nc "${changelog}" OUTPUT_FILE "${changelog}.gz")
    string(APPEND changelog .gz)
  endif()

  install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_BINARY_DIR}/debian/copyright" "${changelog}"
          DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

include(CPack)
