# Run by CPack on the staged tree before the Debian package is made from it:
# the manual page compressed as Debian wants it (gzip -9n: no name, no time
# stamp, so the package is reproducible), lintian's overrides, and the
# program without the compiler's notes. A plain cmake --install keeps the
# manual page uncompressed.
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(manual_page "${staging}/share/man/man1/torvex.1")
if(NOT EXISTS "${manual_page}")
  message(FATAL_ERROR "No manual page in the staged tree: ${manual_page}")
endif()
execute_process(COMMAND gzip -9nf "${manual_page}" RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${manual_page}")
endif()
# A plain copy: file(INSTALL) would put DESTDIR, which CPack sets to the
# staged tree, in front of it once more.
configure_file("${CPACK_TORVEX_LINTIAN_OVERRIDES}" "${staging}/share/lintian/overrides/torvex" COPYONLY)

# CPack's strip leaves the compiler's .comment section in the program.
if(CPACK_TORVEX_STRIP)
  execute_process(COMMAND "${CPACK_TORVEX_STRIP}" --remove-section=.comment --remove-section=.note
    "${staging}/bin/torvex" RESULT_VARIABLE strip_status)
  if(NOT strip_status EQUAL 0)
    message(FATAL_ERROR "strip failed on ${staging}/bin/torvex")
  endif()
endif()
