# Clearvo's window base over the kit, with its shadow, and the own message box.

add_library(clearvo_frame STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DuiFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageBoxWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinNumbers.cpp)
target_include_directories(clearvo_frame PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(clearvo_frame PUBLIC clearvo_shadow clearvo_kitreader windowkit)
lumetra_warnings(clearvo_frame)

if(LUMETRA_BUILD_TESTS)
  # Programs that show the shipped message box carry the skin package as their resource.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tests/SkinPackage.rc.in ${CMAKE_BINARY_DIR}/skin/SkinPackage.rc @ONLY)
  set(clearvo_skin_rc ${CMAKE_BINARY_DIR}/skin/SkinPackage.rc)
  set_source_files_properties(${clearvo_skin_rc} PROPERTIES OBJECT_DEPENDS ${CLEARVO_SKIN_PACKAGE})

  lumetra_add_gtest(clearvo_frame_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/skin_numbers_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/dui_frame_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/message_box_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/shadow_image_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/FrameTestSetup.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/FrameWindows.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/ShadowTestWindows.cpp
      ${clearvo_skin_rc}
    LIBS clearvo_frame lumetra::testing
    RESOURCE_LOCK desktop)
  add_dependencies(clearvo_frame_test clearvo_skin_package)

  # Shows the shipped message box over a plain window for the demo's screenshot.
  add_executable(clearvo_messagebox_demo WIN32
    ${CMAKE_CURRENT_LIST_DIR}/demo/MessageBoxDemo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo/CompositeShot.cpp
    ${clearvo_skin_rc})
  target_link_libraries(clearvo_messagebox_demo PRIVATE clearvo_frame deps::stb shell32)
  set_target_properties(clearvo_messagebox_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  lumetra_wide_entry(clearvo_messagebox_demo)
  lumetra_warnings(clearvo_messagebox_demo)
  add_dependencies(clearvo_messagebox_demo clearvo_skin_package)
endif()
