# 32-bit Windows console programs, cross-compiled with mingw-w64
# (cmake/mingw-w64-i686.cmake).
#   platform_win32.cpp    console/platform.h: ReadFile and WriteFile on the
#                         standard handles, GetLastError's codes, the
#                         module's load address and file name
#   text_to_oem_win32.cpp charset/text_to_oem.h: CharToOemA

add_library(odecompare_platform STATIC platform/win32/platform_win32.cpp)
target_include_directories(odecompare_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
add_library(odecompare_text_to_oem STATIC platform/win32/text_to_oem_win32.cpp)
target_include_directories(odecompare_text_to_oem PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# Statically linked: the program needs no DLL beyond Windows' own.  Stripped
# by the link (but in a Debug build) and without the link's time in its
# header, so that the same sources give the same .exe, the one the zip
# holds: strip(1) run afterwards would write the time of its own run there.
function(odecompare_platform_program target)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp
                      $<$<NOT:$<CONFIG:Debug>>:-s>)
endfunction()
