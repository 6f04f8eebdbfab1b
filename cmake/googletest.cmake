# GoogleTest for the tests: Debian's built libraries (libgtest-dev) where
# find_package finds them, otherwise its sources (package googletest, in
# ODECOMPARE_GOOGLETEST_SOURCE) built here.  Sets ODECOMPARE_HAVE_GOOGLETEST
# and, where it is true, the targets GTest::gtest and GTest::gtest_main.
include_guard(GLOBAL)

set(ODECOMPARE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the tests where no installed GoogleTest is found")

find_package(GTest QUIET)
if(GTest_FOUND)
  set(ODECOMPARE_HAVE_GOOGLETEST TRUE)
elseif(EXISTS "${ODECOMPARE_GOOGLETEST_SOURCE}/CMakeLists.txt")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${ODECOMPARE_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  # Its sources are not ours: g++ 12 warns falsely inside them under -Wall.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  set(ODECOMPARE_HAVE_GOOGLETEST TRUE)
else()
  set(ODECOMPARE_HAVE_GOOGLETEST FALSE)
endif()
