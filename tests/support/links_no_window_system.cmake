# Fails when any of PROGRAMS (a ;-separated list of executables) needs the SDL or the
# X11 library at run time: a build without the SDL backend must run where neither is
# installed, and with it only the backend's module loads them. Usage:
# cmake -DPROGRAMS="a;b" -P links_no_window_system.cmake
find_program(LDD ldd REQUIRED)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${LDD} ${program} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${program} failed (status ${status})")
  endif()
  string(REGEX MATCHALL "lib(SDL2|X11)[^ ]*" found "${libraries}")
  if(found)
    message(FATAL_ERROR "${program} needs ${found}")
  endif()
  message(STATUS "${program}: neither SDL nor X11")
endforeach()
