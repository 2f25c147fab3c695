# The Debian package: cpack -G DEB in the build directory gives
# torvex_<version>_<architecture>.deb with everything the install rules put
# under /usr.

# The version is the program's own, from the header that holds it:
# "1.07 beta 2007.08.02" becomes 1.07~beta.2007.08.02 (a ~ sorts before the
# release itself).
file(GLOB_RECURSE TORVEX_VERSION_HEADER ${CMAKE_CURRENT_SOURCE_DIR}/src/*/version.h)
file(STRINGS "${TORVEX_VERSION_HEADER}" TORVEX_VERSION_LINE REGEX "kVersion = \"")
string(REGEX REPLACE ".*kVersion = \"([^\"]*)\".*" "\\1" TORVEX_VERSION_TEXT "${TORVEX_VERSION_LINE}")
string(REPLACE " " "." TORVEX_PACKAGE_VERSION "${TORVEX_VERSION_TEXT}")
string(REGEX REPLACE "\\.(alpha|beta|rc)" "~\\1" TORVEX_PACKAGE_VERSION "${TORVEX_PACKAGE_VERSION}")
if(NOT TORVEX_PACKAGE_VERSION MATCHES "^[0-9][0-9A-Za-z.+~]*$")
  message(FATAL_ERROR "No package version from \"${TORVEX_VERSION_TEXT}\" in ${TORVEX_VERSION_HEADER}")
endif()

# The changelog's newest entry names the version the package gets.
file(STRINGS "${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog" TORVEX_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT TORVEX_CHANGELOG_HEAD MATCHES "^torvex \\(${TORVEX_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "doc/changelog begins with \"${TORVEX_CHANGELOG_HEAD}\", not with version ${TORVEX_PACKAGE_VERSION}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvex)
set(CPACK_PACKAGE_VERSION "${TORVEX_PACKAGE_VERSION}")
set(CPACK_PACKAGE_VENDOR "TORVEX developers")
set(CPACK_PACKAGE_CONTACT "TORVEX maintainers <maintainers@users.noreply.c-seed-bb9cc4bd.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weekly pointlist compiler for a region of a FidoNet-style network")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "TORVEX is the tool of a region's pointlist keeper. It reads the point\n"
  "segments that the bosses send in (St. Louis boss and point formats, the\n"
  "FidoUser list formats), checks every boss against the nodelist, checks and\n"
  "repairs every point line field by field, and writes the region's pointlist\n"
  "in the nodelist text format with its CRC-16 checksum.\n"
  "\n"
  "It can also write a difference file in the nodediff format, a phone list,\n"
  "and rewrite a mailer's magic files. Every problem is reported on the\n"
  "console and in a log with its line and column. It runs by hand or\n"
  "unattended from cron or a systemd timer; a demo region and weekly samples\n"
  "are in /usr/share/doc/torvex/examples.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the shared libraries the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# zip packs the lists in the weekly script; cron or a systemd timer starts it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zip, cron | systemd-cron | systemd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package's own changes to the staged tree: the manual page compressed,
# lintian's overrides, the program stripped of its .comment section.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_staging.cmake)
set(CPACK_TORVEX_LINTIAN_OVERRIDES ${CMAKE_CURRENT_SOURCE_DIR}/doc/lintian-overrides)
set(CPACK_TORVEX_STRIP "${CMAKE_STRIP}")
include(CPack)
