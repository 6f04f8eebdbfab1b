# What is installed beside the programs: on Linux a read-me for users in the
# documentation folder; on Windows a read-me and the licence beside the .exe
# with the launcher odecompare.cmd, and the zip of the four (target
# "package"), odecompare-<version>-win32.zip.  The Debian packages are made
# the Debian way, from debian/ (dpkg-buildpackage), not here.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
if(NOT WIN32)
  configure_file("${packaging}/linux/README.in" README @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/README" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  return()
endif()

# Windows' own line ends, so that Notepad shows the files right; the
# read-me's template begins with UTF-8's byte order mark, without which
# Notepad before Windows 10 takes the file for the ANSI code page.
configure_file("${packaging}/windows/README.txt.in" README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
# cmd.exe reads a batch file line by line as CR LF ends them.
configure_file("${packaging}/windows/odecompare.cmd" odecompare.cmd @ONLY NEWLINE_STYLE CRLF)
set(windows_files "${PROJECT_BINARY_DIR}/odecompare.cmd" "${PROJECT_BINARY_DIR}/README.txt"
                  "${PROJECT_BINARY_DIR}/LICENSE.txt")
install(FILES ${windows_files} DESTINATION .)

# The zip, by a script of its own rather than CPack, whose entries carry the
# builder's user and group and come in the order of the build directory's
# listing: made from the same sources, it is the same bytes (dated at the
# release, or at SOURCE_DATE_EPOCH where that is set).
find_package(Python3 COMPONENTS Interpreter)
set(zip_folder "odecompare-${PROJECT_VERSION}-win32")
set(zip "${PROJECT_BINARY_DIR}/${zip_folder}.zip")
if(Python3_Interpreter_FOUND)
  add_custom_command(OUTPUT "${zip}"
    COMMAND "${Python3_EXECUTABLE}" "${packaging}/windows/make_zip.py" "${zip}" "${zip_folder}"
            ${ODECOMPARE_RELEASE_EPOCH} $<TARGET_FILE:odecompare> ${windows_files}
    DEPENDS odecompare "${packaging}/windows/make_zip.py" ${windows_files}
    VERBATIM)
  add_custom_target(package DEPENDS "${zip}")
else()
  add_custom_target(package
    COMMAND "${CMAKE_COMMAND}" -E echo "The zip needs Python 3 (Debian's package python3), which is not found."
    COMMAND "${CMAKE_COMMAND}" -E false)
endif()
