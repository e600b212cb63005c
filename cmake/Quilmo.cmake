# qb_add_test(<name> SOURCES <files...> LIBS <targets...> [WINDOW_TESTS <gtest filter>])
# A GoogleTest program run by CTest; the shared main sets up the offscreen Qt application.
# The tests WINDOW_TESTS names (those with several top-level windows) run a second time, as
# "openbox.<test>", on an X server of their own under the openbox window manager.
function(qb_add_test name)
  if(NOT QB_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT;WINDOW_TESTS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE qb_testmain ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_WINDOW_TESTS)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "openbox."
      TEST_FILTER "${T_WINDOW_TESTS}"
      PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "QB_TEST_DISPLAY=openbox")
  endif()
  add_dependencies(${name} qb_dist_data)
endfunction()

# Lays out data/ and WordFile/ in the program folder. Banks, libraries and the settings
# file that already stand there are the user's: they are never overwritten.
# What the build makes to ship (the sample bank, settings, sounds) stands first in QB_SHIPPED/data,
# a pristine copy the tests start from.
set(QB_SHIPPED ${CMAKE_BINARY_DIR}/shipped)
add_custom_target(qb_dist_data ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/data -DDST=${QB_DIST}
          -P ${CMAKE_SOURCE_DIR}/cmake/layout.cmake
  COMMAND ${CMAKE_COMMAND} -DSRC=${QB_SHIPPED}/data -DDST=${QB_DIST}
          -P ${CMAKE_SOURCE_DIR}/cmake/layout.cmake
  COMMENT "Laying out the program folder"
  VERBATIM)

# What stands in the program folder or the system folder finds its libraries beside itself and
# nowhere else, in the build as once installed: the components in the system folder must load
# from the platform libraries copied there, never from this build tree.
function(qb_beside_itself target)
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
endfunction()

# qb_platform_library(<name> <sources...>)
# A platform layer: a shared library with a SONAME (libqb_x.so.1), so that a process holds one
# copy of its code, its meta-objects and its state. The programs find it beside themselves in the
# program folder; the component libraries find the copy the start-up check puts beside them in the
# system folder, and when a program has loaded the layer already, the loader takes that one.
function(qb_platform_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES SOVERSION ${PROJECT_VERSION_MAJOR})
  qb_beside_itself(${name})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
