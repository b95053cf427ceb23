# The compiler's run-time DLLs that every module of the Windows build links: the shared libgcc (one
# unwinder, so that an exception thrown in one DLL is caught in another), libstdc++ and winpthread.
# They are copied beside the binaries, where Windows looks for them, and installed with them.
set(VEILPANE_WINDOWS_RUNTIME)
foreach(dll libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "the compiler's run-time ${dll} is not where ${CMAKE_CXX_COMPILER} says")
  endif()
  file(COPY ${path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  list(APPEND VEILPANE_WINDOWS_RUNTIME ${path})
endforeach()
