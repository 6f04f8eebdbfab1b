# What is installed beside the programs: on Linux a read-me for users in the
# documentation folder; on Windows a read-me and the licence beside the .exe,
# and the zip that CPack makes of them (target "package"),
# odecompare-<version>-win32.zip.  The Debian packages are made the Debian
# way, from debian/ (dpkg-buildpackage), not here.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
if(NOT WIN32)
  configure_file("${packaging}/linux/README.in" README @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/README" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  return()
endif()

set(CPACK_PACKAGE_NAME odecompare)
set(CPACK_PACKAGE_VENDOR "the odecompare developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Euler, Euler-Cauchy and Runge-Kutta methods side by side for y' = xy")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
# Windows' own line ends, so that Notepad shows the files right.
configure_file("${packaging}/windows/README.txt.in" README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES "${PROJECT_BINARY_DIR}/README.txt" "${PROJECT_BINARY_DIR}/LICENSE.txt" DESTINATION .)

include(CPack)
