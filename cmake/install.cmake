# Installation under any prefix (also with DESTDIR): the program, its manual
# page, and the documentation with the demo region in share/doc/torvex.
include(GNUInstallDirs)

install(TARGETS torvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/torvex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The demo region and the weekly samples, without what a run in the source
# tree leaves there; the scripts stay executable.
set(TORVEX_INSTALL_EXAMPLESDIR ${CMAKE_INSTALL_DOCDIR}/examples)
install(DIRECTORY examples/ DESTINATION ${TORVEX_INSTALL_EXAMPLESDIR}
  PATTERN "out" EXCLUDE
  PATTERN "TORVEX.LOG" EXCLUDE
  PATTERN "run-demo.sh" EXCLUDE
  PATTERN "*.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                             WORLD_READ WORLD_EXECUTE)

# The installed demo script finds the installed program by its path relative
# to the script, so the tree works under any prefix and DESTDIR.
file(RELATIVE_PATH TORVEX_PROGRAM_FROM_EXAMPLES
  "${CMAKE_INSTALL_FULL_DOCDIR}/examples" "${CMAKE_INSTALL_FULL_BINDIR}/torvex")
file(READ examples/run-demo.sh TORVEX_DEMO_SCRIPT)
string(REPLACE "installed_program=\"\"" "installed_program=\"${TORVEX_PROGRAM_FROM_EXAMPLES}\""
  TORVEX_INSTALLED_DEMO_SCRIPT "${TORVEX_DEMO_SCRIPT}")
if(TORVEX_INSTALLED_DEMO_SCRIPT STREQUAL TORVEX_DEMO_SCRIPT)
  message(FATAL_ERROR "examples/run-demo.sh lacks the line installed_program=\"\"")
endif()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/installed/run-demo.sh
  CONTENT "${TORVEX_INSTALLED_DEMO_SCRIPT}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/examples/run-demo.sh)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/installed/run-demo.sh DESTINATION ${TORVEX_INSTALL_EXAMPLESDIR})

# Tests of the installed tree, the manual page and the weekly script, built on
# their own: they install this build into temporary prefixes.
if(TORVEX_TESTS)
  add_executable(torvex_install_tests
    tests/install/installed_tree_test.cpp
    tests/install/manual_page_test.cpp
    tests/install/weekly_script_test.cpp
    tests/support/list_bytes.cpp
    tests/support/list_check.cpp
    tests/support/run_binary.cpp
    tests/support/temp_dir.cpp)
  target_include_directories(torvex_install_tests PRIVATE tests)
  target_link_libraries(torvex_install_tests PRIVATE GTest::gtest GTest::gtest_main)
  target_compile_definitions(torvex_install_tests PRIVATE
    TORVEX_BINARY="$<TARGET_FILE:torvex>"
    TORVEX_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    TORVEX_BUILD_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    TORVEX_CMAKE_COMMAND="${CMAKE_COMMAND}")
  add_dependencies(torvex_install_tests torvex)
  gtest_discover_tests(torvex_install_tests DISCOVERY_TIMEOUT 60)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

# The changelog, compressed the reproducible way (no name, no time stamp), as
# Debian keeps it: share/doc/torvex/changelog.gz.
set(TORVEX_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/installed/changelog.gz)
add_custom_command(OUTPUT ${TORVEX_CHANGELOG_GZ}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog > ${TORVEX_CHANGELOG_GZ}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog
  VERBATIM)
add_custom_target(torvex_changelog ALL DEPENDS ${TORVEX_CHANGELOG_GZ})
install(FILES ${TORVEX_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
