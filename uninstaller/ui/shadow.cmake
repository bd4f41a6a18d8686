# The window shadow: a layered popup that follows its owner, with a picture computed from the
# owner's window region or drawn from a skin image through the kit.
add_library(clearvo_shadow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SoftShadow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WndShadow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WndShadowHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WndShadowRedraw.cpp)
target_include_directories(clearvo_shadow PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(clearvo_shadow PUBLIC windowkit lumetra::win32)
lumetra_warnings(clearvo_shadow)

if(LUMETRA_BUILD_TESTS)
  # The picture is computed for hidden owners; the window tests show, move and minimise theirs.
  lumetra_add_gtest(clearvo_soft_shadow_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/soft_shadow_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/ShadowTestWindows.cpp
    LIBS clearvo_shadow)
  lumetra_add_gtest(clearvo_wnd_shadow_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/wnd_shadow_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/ShadowTestWindows.cpp
    LIBS clearvo_shadow
    RESOURCE_LOCK desktop)

  add_executable(clearvo_shadow_bench ${CMAKE_CURRENT_LIST_DIR}/bench/shadow_redraw_bench.cpp)
  target_link_libraries(clearvo_shadow_bench PRIVATE clearvo_shadow)
  set_target_properties(clearvo_shadow_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  lumetra_warnings(clearvo_shadow_bench)
endif()
