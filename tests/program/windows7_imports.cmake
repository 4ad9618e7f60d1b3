# Fails when wexlor.exe imports a DLL or a function that Windows 7 SP1 lacks:
# the loader would refuse to start the program there ("entry point not found")
# before any of its code runs. Every imported function must stand in the
# vetted list; the functions known to be newer are also named, so that adding
# one of them to the list does not pass unnoticed.
#
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<wexlor.exe> -DALLOWED=<windows7_imports.txt> -P windows7_imports.cmake

cmake_minimum_required(VERSION 3.20)

# Newer than Windows 7 SP1, or only there with an update it may lack.
set(newer_dlls_pattern "^(api-ms-win-.*|ext-ms-.*|shcore|ucrtbase|vcruntime.*|msvcp.*)\\.dll$")
set(newer_functions
  SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory LoadPackagedLibrary
  GetSystemTimePreciseAsFileTime CreateFile2 CopyFile2
  GetCurrentThreadStackLimits SetThreadDescription GetThreadDescription
  InitializeSynchronizationBarrier WaitOnAddress WakeByAddressSingle WakeByAddressAll
  GetDpiForWindow GetDpiForSystem GetDpiForMonitor GetSystemDpiForProcess
  AdjustWindowRectExForDpi GetSystemMetricsForDpi SystemParametersInfoForDpi EnableNonClientDpiScaling
  SetProcessDpiAwareness GetProcessDpiAwareness SetProcessDpiAwarenessContext
  SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext GetWindowDpiAwarenessContext
  GetAwarenessFromDpiAwarenessContext AreDpiAwarenessContextsEqual IsValidDpiAwarenessContext
  LogicalToPhysicalPointForPerMonitorDPI PhysicalToLogicalPointForPerMonitorDPI)
set(newer_functions_pattern "(ForDpi|DpiAwareness|PerMonitorDPI)")

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()

# The vetted list: "dll function minimum client" per line, # for comments.
file(STRINGS "${ALLOWED}" rows REGEX "^[^#]")
set(allowed)
set(problems)
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+(.+)$")
    list(APPEND problems "unreadable line in ${ALLOWED}: ${row}")
    continue()
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" dll)
  set(function "${CMAKE_MATCH_2}")
  set(client "${CMAKE_MATCH_3}")
  if(NOT client MATCHES "^Windows (2000|XP|Vista|7)( |$)")
    list(APPEND problems "${dll} ${function}: ${client} is newer than Windows 7")
  endif()
  list(APPEND allowed "${dll}:${function}")
endforeach()

# objdump lists each DLL's imports under "DLL Name: X.dll" as lines of hint
# table address, hint or ordinal, and name (none when imported by ordinal).
string(REPLACE "\n" ";" lines "${headers}")
set(dll "")
set(imports 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    if(dll MATCHES "${newer_dlls_pattern}")
      list(APPEND problems "${dll}: not part of Windows 7 SP1")
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +([0-9]+)( +([^ ]+))?$")
    math(EXPR imports "${imports} + 1")
    set(function "${CMAKE_MATCH_3}")
    if(NOT function)
      set(function "#${CMAKE_MATCH_1}")
    endif()
    if(function IN_LIST newer_functions OR function MATCHES "${newer_functions_pattern}")
      list(APPEND problems "${dll} ${function}: newer than Windows 7, to be looked up at run time")
    elseif(NOT "${dll}:${function}" IN_LIST allowed)
      list(APPEND problems "${dll} ${function}: not in the vetted list ${ALLOWED}")
    endif()
  elseif(line MATCHES "^The Function Table")
    break()
  endif()
endforeach()
if(imports EQUAL 0)
  message(FATAL_ERROR "No imported functions found in ${PROGRAM}")
endif()
if(problems)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "${PROGRAM} would not start on Windows 7 SP1, or imports what nobody vetted:\n  ${listed}")
endif()
message(STATUS "${imports} imported functions, all present in Windows 7 SP1")
