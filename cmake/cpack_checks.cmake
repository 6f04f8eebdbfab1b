# Read by cpack before each package it makes.  Without dpkg-shlibdeps CPack
# would quietly make a .deb with no dependencies at all: stop instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(ODECOMPARE_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT ODECOMPARE_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps (package dpkg-dev) is needed to compute the package's dependencies")
  endif()
endif()
