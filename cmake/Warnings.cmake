# Warning settings for the project's own targets (third-party code keeps its own).
function(lumetra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LUMETRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A Windows program with a wide entry point (wWinMain or wmain).
function(lumetra_wide_entry target)
  target_link_options(${target} PRIVATE -municode)
endfunction()
