# Fails unless the shared library exports exactly the operations of its public headers:
# every function that graphics.h, conio.h, dos.h, alloc.h and process.h declare, and
# the C library's clock calls that it stands in for (the program's clock in a headless
# run), and nothing else (no C++ symbol, nothing of the platform layer or of the
# runtime it was built with). The C library's declarations that the headers bring in
# are not theirs.
#
#   cmake -DLIBRARY=libbgi.so -DNM=nm -DCC=cc -DINCLUDE_DIR=graphics/include
#         -DWORK_DIR=dir [-DCLOCK_CALLS=ON] -P exports.cmake
foreach(variable LIBRARY NM CC INCLUDE_DIR WORK_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "exports.cmake needs -D${variable}=...")
  endif()
endforeach()

# The declarations as a C compiler sees them: the headers preprocessed, attributes gone,
# only the lines that come from the headers' own folder (by the line markers).
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/headers.c "#include <graphics.h>\n#include <conio.h>\n#include <dos.h>\n"
  "#include <alloc.h>\n#include <process.h>\n")
execute_process(COMMAND ${CC} -std=c99 -E -I${INCLUDE_DIR} ${WORK_DIR}/headers.c
  OUTPUT_VARIABLE preprocessed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "preprocessing the headers failed (status ${status})")
endif()
get_filename_component(own_folder "${INCLUDE_DIR}" REALPATH)
string(REPLACE ";" "\\;" preprocessed "${preprocessed}")
string(REPLACE "\n" ";" preprocessed_lines "${preprocessed}")
set(declarations "")
set(own OFF)
foreach(line IN LISTS preprocessed_lines)
  if(line MATCHES "^# [0-9]+ \"([^\"]*)\"")
    get_filename_component(file_folder "${CMAKE_MATCH_1}" DIRECTORY)
    get_filename_component(file_folder "${file_folder}" REALPATH)
    if(file_folder STREQUAL own_folder)
      set(own ON)
    else()
      set(own OFF)
    endif()
  elseif(own)
    string(APPEND declarations "${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "__attribute__ *\\(\\(([^()]|\\([^()]*\\))*\\)\\)" "" declarations
  "${declarations}")
# A function's name is the word between its return type and its parameters.
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t\n*]+[A-Za-z_][A-Za-z0-9_]*[ \t\n]*\\("
  functions "${declarations}")
set(declared)
foreach(function IN LISTS functions)
  string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*\\($" name "${function}")
  list(APPEND declared ${CMAKE_MATCH_1})
endforeach()
list(REMOVE_DUPLICATES declared)
list(LENGTH declared count)
if(count LESS 50)
  message(FATAL_ERROR "found only ${count} functions in the headers: ${declared}")
endif()

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -D ${LIBRARY} failed (status ${status})")
endif()
set(exported)
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ ]+)$")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()

# initgraph takes three arguments or five, each form an entry point of its own: the
# three arguments of the classic screen are initgraph3, which C reaches through the
# macro that counts them (and C++ through an inline overload, which exports nothing).
foreach(name initgraph initgraph3)
  list(FIND declared ${name} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the headers declare no ${name}")
  endif()
endforeach()

# The program's own clock (platform/backends/headless/program_clock.h), in a build for
# Linux with the headless backend.
if(CLOCK_CALLS)
  list(APPEND declared time clock gettimeofday clock_gettime timespec_get)
endif()

set(extra ${exported})
list(REMOVE_ITEM extra ${declared})
set(missing ${declared})
if(exported)
  list(REMOVE_ITEM missing ${exported})
endif()
if(extra OR missing)
  list(JOIN extra " " extra)
  list(JOIN missing " " missing)
  message(FATAL_ERROR "${LIBRARY}:\n  exports what no public header declares: ${extra}\n"
    "  does not export what the headers declare: ${missing}")
endif()
message(STATUS "${LIBRARY} exports exactly the ${count} functions of the public headers")
