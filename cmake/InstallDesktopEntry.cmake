# Run by cmake --install: writes the desktop entry for the prefix actually given (--prefix, or
# the packager's /usr), so that its Exec= starts the installed program, and installs it under
# DESTDIR when one is set. Expects TALMO_DESKTOP_IN (the template) and TALMO_DESKTOP_OUT (a
# scratch file in the build tree).

# An argument of Exec= as the desktop entry format wants it: quoted when it holds a character
# with a meaning there (then ", `, $ and \ escaped inside), a literal % doubled, and then the
# backslashes of the whole value escaped once more, as in every string value of the file.
function(desktop_exec_argument out arg)
  string(REPLACE "%" "%%" arg "${arg}")
  if(arg MATCHES "[] \t\"'\\\\<>~|&;$*?#`()[]")
    string(REPLACE "\\" "\\\\" arg "${arg}")
    string(REPLACE "\"" "\\\"" arg "${arg}")
    string(REPLACE "`" "\\`" arg "${arg}")
    string(REPLACE "$" "\\$" arg "${arg}")
    set(arg "\"${arg}\"")
  endif()
  string(REPLACE "\\" "\\\\" arg "${arg}")
  set(${out} "${arg}" PARENT_SCOPE)
endfunction()

desktop_exec_argument(TALMO_DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/bin/talmo")
set(TALMO_DESKTOP_ICON talmo)
configure_file("${TALMO_DESKTOP_IN}" "${TALMO_DESKTOP_OUT}" @ONLY)
file(INSTALL "${TALMO_DESKTOP_OUT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
