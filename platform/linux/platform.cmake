# Linux with the GNU C library, ELF programs: the native build and the
# builds for other processors (cmake/linux-cross.cmake).
#   platform_linux.cpp    console/platform.h: read, write and poll on the
#                         standard descriptors, errno's codes, the ELF
#                         header's address, /proc/self/exe
#   text_to_oem_linux.cpp charset/text_to_oem.h: iconv into the locale's
#                         character set (LC_CTYPE)

# A 32-bit target's file offsets and inode numbers in 64 bits, so that fstat
# and the tests' readdir work on any file system.
add_compile_definitions(_FILE_OFFSET_BITS=64)

add_library(odecompare_platform STATIC platform/linux/platform_linux.cpp)
target_include_directories(odecompare_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
add_library(odecompare_text_to_oem STATIC platform/linux/text_to_oem_linux.cpp)
target_include_directories(odecompare_text_to_oem PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# What the program itself needs here: nothing more.
function(odecompare_platform_program target)
endfunction()
