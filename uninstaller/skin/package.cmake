# Clearvo's skin package: the skin files and their images packed as one 7z archive, which the
# program carries as its "ZIPRES" resource 132. CLEARVO_SKIN_PACKAGE names the archive.
set(clearvo_skin_dir ${CMAKE_CURRENT_LIST_DIR})
set(CLEARVO_SKIN_PACKAGE ${CMAKE_BINARY_DIR}/skin/ClearvoSkin.7z)
file(GLOB clearvo_skin_files CONFIGURE_DEPENDS ${clearvo_skin_dir}/*.xml ${clearvo_skin_dir}/res/*/*.png)
add_custom_command(OUTPUT ${CLEARVO_SKIN_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CLEARVO_SKIN_PACKAGE}
  COMMAND 7zz a -t7z -m0=lzma2 -ms=on -bso0 -bsp0 ${CLEARVO_SKIN_PACKAGE} *.xml res
  WORKING_DIRECTORY ${clearvo_skin_dir}
  DEPENDS ${clearvo_skin_files}
  COMMENT "Packing Clearvo's skin")
add_custom_target(clearvo_skin_package DEPENDS ${CLEARVO_SKIN_PACKAGE})
