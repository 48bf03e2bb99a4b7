# Fails when a file includes another folder's internal header. A folder's internal/ subfolder
# holds what only the folder itself and its tests (tests/<folder>/) may include; everything
# else in the folder is what other folders include.
#   cmake -DROOT=<source dir> -P cmake/CheckInternalIncludes.cmake
file(GLOB children LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(violations "")
foreach(child ${children})
  if(NOT IS_DIRECTORY ${ROOT}/${child} OR child STREQUAL "build" OR child MATCHES "^\\.")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${child}/*.h ${ROOT}/${child}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} includes REGEX "^#include \"[^\"]*/internal/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)/internal/.*" "\\1" owner "${line}")
      if(NOT file MATCHES "^(tests/)?${owner}/")
        string(APPEND violations "\n  ${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Internal headers included from outside their folder:${violations}")
endif()
