# cmake -DNM=<nm> -DLIBRARY=<shared library> -DHEADER=<BelvisaApi.h> -P CheckExports.cmake
# Fails unless the library's defined dynamic symbols are exactly the functions that the header
# declares with BELVISA_EXPORT: nothing of the C++ runtime or of Qt may be exported beside them.
file(STRINGS "${HEADER}" declarations REGEX "^BELVISA_EXPORT ")
set(expected "")
foreach(line IN LISTS declarations)
  string(REGEX MATCH "(apiFaceBeauty[A-Za-z]+)\\(" _ "${line}")
  list(APPEND expected "${CMAKE_MATCH_1}")
endforeach()
list(SORT expected)
list(LENGTH expected count)
if(NOT count EQUAL 13)
  message(FATAL_ERROR "expected thirteen exports in ${HEADER}, found ${count}: ${expected}")
endif()

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
foreach(line IN LISTS lines)
  # "<address> <type> <name>"; absolute symbols (type A) are the version nodes.
  if(line MATCHES "^[0-9a-fA-F]+ ([^A ]) ([^ ]+)$")
    list(APPEND exported "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(SORT exported)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported: ${exported}\nexpected: ${expected}")
endif()
