# Each folder of the tree is one static library named after it. Sources are picked up by
# glob so that adding a class to a folder needs no edit elsewhere; CONFIGURE_DEPENDS makes
# the build notice new files. A folder's internal/ subfolder holds the classes that only the
# folder itself uses (cmake/CheckInternalIncludes.cmake keeps it so); they build into its library.
# EXTRA_FOLDERS joins further folders into the same target (subsystems that call each other).
function(harrowmere_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXTRA_FOLDERS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.cpp)
  foreach(folder ${ARG_EXTRA_FOLDERS})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/internal/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# One test program per folder. CTest runs every test in a process of its own, and each program
# whole once more in a random order; every test has a process state of its own either way
# (tests/support/TestMain.cpp).
include(GoogleTest)
#
# Web views show pages as text in tests (here and in the test presets' environment, for the
# demo runs too), so that only the programs that test the web engine start it: those name
# WEB_ENGINE and a resource lock, and each engine's processes take some 450 MB, so the tests
# holding one lock run one at a time (two locks: two engines at most).
function(harrowmere_test name)
  cmake_parse_arguments(ARG "" "WEB_ENGINE" "LIBS;EXTRA_FOLDERS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_EXTRA_FOLDERS})
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE HARROWMERE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  harrowmere_modules_beside(${name})
  if(ARG_WEB_ENGINE)
    set(web_properties RESOURCE_LOCK ${ARG_WEB_ENGINE} ENVIRONMENT_MODIFICATION HARROWMERE_WEB_ENGINE=set:webkit)
    # The leak checker's tracer crashes reading the local storage of the engine's threads.
    if(HARROWMERE_SANITIZE)
      list(APPEND web_properties ENVIRONMENT
           "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0:use_tls=0")
    endif()
  else()
    set(web_properties ENVIRONMENT HARROWMERE_WEB_ENGINE=text)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${web_properties})
  # The program run whole as well, as a developer runs it, its tests in a random order: it must
  # give the answers that one process per test gives, whatever ran before (a phone's case before
  # a tablet's or after). The order's seed is printed, for --gtest_random_seed to replay it.
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_brief=1 --gtest_shuffle)
  set_tests_properties(${name}.shuffled PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE ${web_properties})
endfunction()

# A module of ours: a shared library that the program loads with dlopen the first time a run
# needs what it does, so that the libraries behind it cost nothing at start. It is built into
# lib/harrowmere/ of the build folder, as it is installed, and linked beside every executable
# (the first place the program looks). It links none of our static libraries: a second copy of
# their singletons would live inside it. The one exception, PROGRAM, is the program's own
# module: it holds all of them while the executable holds only the launcher, and only the
# executable has it beside it.
function(harrowmere_module name)
  cmake_parse_arguments(ARG "PROGRAM" "" "PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} MODULE ${sources} ${PROJECT_SOURCE_DIR}/platform/core/module/ModuleBuild.cpp)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib/harrowmere)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  # The sanitizers' runtime lives in the executable, so only a plain build can check that the
  # module holds everything it calls.
  if(NOT HARROWMERE_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/harrowmere)
  if(NOT ARG_PROGRAM)
    set_property(GLOBAL APPEND PROPERTY HARROWMERE_MODULES ${name})
  endif()
endfunction()

# Links every module, and the further ones named, beside the executable, where the program
# looks for them first. The links of one folder are made by one target that its executables
# wait for: executables linking side by side each making them raced, and one failed on the
# other's link ("File exists").
function(harrowmere_modules_beside target)
  get_property(modules GLOBAL PROPERTY HARROWMERE_MODULES)
  list(APPEND modules ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  string(MAKE_C_IDENTIFIER "modules_beside_${folder}" links)
  if(NOT TARGET ${links})
    set(commands)
    foreach(module ${modules})
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${module}>
                           ${CMAKE_CURRENT_BINARY_DIR}/$<TARGET_FILE_NAME:${module}>)
    endforeach()
    add_custom_target(${links} ${commands} VERBATIM)
    add_dependencies(${links} ${modules})
    set_property(TARGET ${links} PROPERTY HARROWMERE_LINKED_MODULES "${modules}")
  else()
    get_property(linked TARGET ${links} PROPERTY HARROWMERE_LINKED_MODULES)
    if(NOT linked STREQUAL modules)
      message(FATAL_ERROR "${target}: the executables of one folder link the same modules")
    endif()
  endif()
  add_dependencies(${target} ${links})
endfunction()
