# Clearvo's main window and the windowed run that shows it.
add_library(clearvo_mainwnd STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MainWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowedRun.cpp)
target_include_directories(clearvo_mainwnd PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(clearvo_mainwnd PUBLIC clearvo_frame clearvo_core shell32 shlwapi)
lumetra_warnings(clearvo_mainwnd)

if(LUMETRA_BUILD_TESTS)
  # The test program carries the skin package and icon as the program does, and finds the
  # stand-in worker beside itself under the worker copy's name.
  set(CLEARVO_ICON ${CMAKE_CURRENT_LIST_DIR}/../res/Clearvo.ico)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tests/MainWndTest.rc.in ${CMAKE_BINARY_DIR}/skin/MainWndTest.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/skin/MainWndTest.rc PROPERTIES
    OBJECT_DEPENDS "${CLEARVO_SKIN_PACKAGE};${CLEARVO_ICON}")

  lumetra_add_gtest(clearvo_mainwnd_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/main_window_test.cpp
      ${CMAKE_BINARY_DIR}/skin/MainWndTest.rc
    LIBS clearvo_mainwnd clearvo_registry_fixture lumetra::testing
    RESOURCE_LOCK desktop)
  add_dependencies(clearvo_mainwnd_test clearvo_skin_package clearvo_test_worker)
  add_custom_command(TARGET clearvo_mainwnd_test POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:clearvo_test_worker> ${CMAKE_BINARY_DIR}/tests/lumetra_clearvo_worker.exe)
endif()

if(LUMETRA_BUILD_TESTS)
  # Clearvo.exe itself, from the first start on; windows, a named mutex and the product key.
  lumetra_add_gtest(clearvo_windowed_run_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/windowed_run_test.cpp
    LIBS clearvo_registry_fixture clearvo_skin_spots lumetra::testing advapi32
    RESOURCE_LOCK desktop)
  add_dependencies(clearvo_windowed_run_test Clearvo clearvo_test_worker)
endif()

if(LUMETRA_BUILD_TESTS)
  # Clicks and closes windows for the uninstall demo.
  add_executable(clearvo_window_click ${CMAKE_CURRENT_LIST_DIR}/demo/WindowClick.cpp)
  target_link_libraries(clearvo_window_click PRIVATE lumetra::testing)
  set_target_properties(clearvo_window_click PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  lumetra_wide_entry(clearvo_window_click)
  lumetra_warnings(clearvo_window_click)
endif()
