# Fails unless the shared library exports exactly the operations of its public headers:
# every function that graphics.h, conio.h and dos.h declare, and nothing else (no C++
# symbol, nothing of the platform layer or of the runtime it was built with).
#
#   cmake -DLIBRARY=libbgi.so -DNM=nm -DCC=cc -DINCLUDE_DIR=graphics/include
#         -DWORK_DIR=dir -P exports.cmake
foreach(variable LIBRARY NM CC INCLUDE_DIR WORK_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "exports.cmake needs -D${variable}=...")
  endif()
endforeach()

# The declarations as a C compiler sees them: the headers preprocessed, attributes gone.
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/headers.c "#include <graphics.h>\n#include <conio.h>\n#include <dos.h>\n")
execute_process(COMMAND ${CC} -std=c99 -E -P -I${INCLUDE_DIR} ${WORK_DIR}/headers.c
  OUTPUT_VARIABLE declarations RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "preprocessing the headers failed (status ${status})")
endif()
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
