# Third-party code comes from Debian: packages on the system, or source packages unpacked by
# scripts/setup.sh into the dependency cache.
set(LUMETRA_DEPS_DIR "$ENV{LUMETRA_DEPS_DIR}" CACHE PATH "Unpacked Debian source packages (scripts/setup.sh)")
if(NOT LUMETRA_DEPS_DIR)
  set(LUMETRA_DEPS_DIR /var/cache/lumetra-deps CACHE PATH "" FORCE)
endif()

# stb_image (libstb-dev): header only.
if(NOT TARGET deps_stb)
  add_library(deps_stb INTERFACE)
  target_include_directories(deps_stb SYSTEM INTERFACE /usr/include/stb)
  add_library(deps::stb ALIAS deps_stb)
endif()

if(WIN32)
  # LZMA SDK: the C folder of Debian's 7zip source package, just the 7z reading side.
  set(LZMA_C ${LUMETRA_DEPS_DIR}/lzma/C)
  if(NOT EXISTS ${LZMA_C}/7zArcIn.c)
    message(FATAL_ERROR "LZMA SDK not found in ${LZMA_C}: run scripts/setup.sh")
  endif()
  add_library(deps_lzma STATIC
    ${LZMA_C}/7zAlloc.c ${LZMA_C}/7zArcIn.c ${LZMA_C}/7zBuf.c ${LZMA_C}/7zBuf2.c
    ${LZMA_C}/7zCrc.c ${LZMA_C}/7zCrcOpt.c ${LZMA_C}/7zDec.c ${LZMA_C}/7zFile.c
    ${LZMA_C}/7zStream.c ${LZMA_C}/Bcj2.c ${LZMA_C}/Bra.c ${LZMA_C}/Bra86.c
    ${LZMA_C}/BraIA64.c ${LZMA_C}/CpuArch.c ${LZMA_C}/Delta.c ${LZMA_C}/Lzma2Dec.c
    ${LZMA_C}/LzmaDec.c)
  target_include_directories(deps_lzma SYSTEM PUBLIC ${LZMA_C})
  target_compile_options(deps_lzma PRIVATE -w)
  add_library(deps::lzma ALIAS deps_lzma)

  # pugixml: Debian's source package, compiled into the program that reads the skins.
  set(PUGIXML_SRC ${LUMETRA_DEPS_DIR}/pugixml/src)
  if(NOT EXISTS ${PUGIXML_SRC}/pugixml.cpp)
    message(FATAL_ERROR "pugixml not found in ${PUGIXML_SRC}: run scripts/setup.sh")
  endif()
  add_library(deps_pugixml STATIC ${PUGIXML_SRC}/pugixml.cpp)
  target_include_directories(deps_pugixml SYSTEM PUBLIC ${PUGIXML_SRC})
  target_compile_definitions(deps_pugixml PUBLIC PUGIXML_WCHAR_MODE)
  target_compile_options(deps_pugixml PRIVATE -w)
  add_library(deps::pugixml ALIAS deps_pugixml)

  # zlib: Debian's MinGW build (libz-mingw-w64-dev), its static library, so that no program
  # needs a zlib DLL beside it.
  find_library(LUMETRA_ZLIB_STATIC NAMES libz.a)
  if(NOT LUMETRA_ZLIB_STATIC)
    message(FATAL_ERROR "zlib for MinGW (libz.a) not found: run scripts/setup.sh")
  endif()
  add_library(deps_zlib INTERFACE)
  target_link_libraries(deps_zlib INTERFACE ${LUMETRA_ZLIB_STATIC})
  add_library(deps::zlib ALIAS deps_zlib)
endif()
