# Run by the install step: writes the desktop entry ENTRY_TEMPLATE (less its
# .in) into <prefix>/share/applications, naming the program ENTRY_PROGRAM in
# <prefix>/bin, the prefix being the one installed to.
#
# An entry starts its program in the student's home folder, where TAVRIN and
# Tolbane write their files (and TAVRIN looks for its plug-ins). The Path key
# names one fixed folder for every user, so a shell changes to the home folder
# first; the program is the shell's $0, so that its path needs no quoting
# inside the shell's text.

# One argument of an Exec line: quoted whole, with the characters that mean
# something inside quotes escaped, then the key file's own escape of the
# backslash and the field codes' of the percent sign.
function(exec_argument text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" text "${text}")
  endforeach()
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "%" "%%" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(applications "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
exec_argument("cd && exec \"$0\"" script)
exec_argument("${CMAKE_INSTALL_PREFIX}/bin/${ENTRY_PROGRAM}" program)
set(EXEC "/bin/sh -c ${script} ${program}")
get_filename_component(entry "${ENTRY_TEMPLATE}" NAME_WLE)
message(STATUS "Installing: ${applications}/${entry}")
configure_file("${ENTRY_TEMPLATE}" "${applications}/${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${applications}/${entry}")
