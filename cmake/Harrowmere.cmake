# Each folder of the tree is one static library named after it. Sources are picked up by
# glob so that adding a class to a folder needs no edit elsewhere; CONFIGURE_DEPENDS makes
# the build notice new files.
# EXTRA_FOLDERS joins further folders into the same target (subsystems that call each other).
function(harrowmere_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXTRA_FOLDERS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_EXTRA_FOLDERS})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# One test program per folder; every test runs in its own process so that once-per-process
# state starts fresh for each.
include(GoogleTest)
function(harrowmere_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXTRA_FOLDERS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_EXTRA_FOLDERS})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE HARROWMERE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
