# The line-limit check (tools/check_source_lines.cmake) on small source trees made here: the
# limit's edge, blank lines and a last line without its end counted, folders below, files that
# are not sources left alone, the exceptions honoured and a stale one refused.
#   cmake -DCHECK=<check_source_lines.cmake> -DWORK=<scratch folder> -P source_lines_test.cmake

set(failed "")

# A file of `count` lines, each `line`; without the last line end when `open` is set.
function(write_lines path count line open)
  string(REPEAT "${line}\n" ${count} text)
  if(open)
    string(REGEX REPLACE "\n$" "" text "${text}")
  endif()
  get_filename_component(dir "${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${path}" "${text}")
endfunction()

# Runs the check on tree `name` and compares its verdict and the texts its report must hold.
function(expect name exceptions should_pass)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/${name} -DLIMIT=900
                          -DEXCEPTIONS=${exceptions} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(report "${out}${err}")
  if(should_pass AND NOT rc EQUAL 0)
    string(APPEND failed "${name}: expected to pass, failed with:\n${report}\n")
  elseif(NOT should_pass AND rc EQUAL 0)
    string(APPEND failed "${name}: expected to fail, passed with:\n${report}\n")
  endif()
  foreach(needle ${ARGN})
    string(FIND "${report}" "${needle}" at)
    if(at EQUAL -1)
      string(APPEND failed "${name}: the report does not say \"${needle}\":\n${report}\n")
    endif()
  endforeach()
  set(failed "${failed}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")

# At the limit: 900 lines, the last one open, another of 900 blank lines.
write_lines("${WORK}/edge/core/Full.cpp" 900 "int x;" ON)
write_lines("${WORK}/edge/core/Blank.h" 900 "" OFF)
expect(edge "" TRUE)

# One past it, counted whether its lines are blank or its last line is open; the report names
# each file below the tree with its count, and a long file that is no source passes.
write_lines("${WORK}/over/core/Full.cpp" 900 "int x;" OFF)
write_lines("${WORK}/over/ui/Long.cpp" 901 "int x;" ON)
write_lines("${WORK}/over/ui/deep/Blank.h" 901 "" OFF)
write_lines("${WORK}/over/core/README.md" 5000 "text" OFF)
write_lines("${WORK}/over/core/Table.inc" 5000 "1," OFF)
expect(over "" FALSE "ui/Long.cpp: 901 lines" "ui/deep/Blank.h: 901 lines")

# Listed as exceptions, the long files pass; a listed file within the limit, or one that does
# not exist, fails and is named.
expect(over "ui/Long.cpp,ui/deep/Blank.h" TRUE)
expect(over "ui/Long.cpp,ui/deep/Blank.h,core/Full.cpp" FALSE
       "core/Full.cpp: 900 lines, within 900: take it off the exceptions")
expect(over "ui/Long.cpp,ui/deep/Blank.h,shell/Gone.cpp" FALSE "shell/Gone.cpp")

# A tree without sources is an error, not a pass.
file(MAKE_DIRECTORY "${WORK}/empty")
expect(empty "" FALSE "no source files")

file(REMOVE_RECURSE "${WORK}")
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
