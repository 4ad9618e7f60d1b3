# Fails when the program imports a DLL that the loader could take from the
# program's own folder: run elevated from a download folder, a DLL planted
# there under that name would run with administrator rights. The system maps
# its KnownDLLs from the system directory whatever lies beside the program,
# and comctl32 comes from the side-by-side store that the manifest names.
#
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<wexlor.exe> -P static_imports.cmake

cmake_minimum_required(VERSION 3.20)

set(known_dlls
  advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32 msctf msvcrt
  normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi user32 wldap32 ws2_32)
set(allowed ${known_dlls} comctl32)

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "No import table found in ${PROGRAM}")
endif()
set(refused)
foreach(import IN LISTS imports)
  string(REGEX REPLACE "^DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST allowed)
    list(APPEND refused "${import}")
  endif()
endforeach()
if(refused)
  message(FATAL_ERROR "${PROGRAM} imports DLLs outside the system's KnownDLLs: ${refused}")
endif()

# Without this mark a terminal server gives the program a per-user Windows
# directory, and About would start explorer.exe from there.
if(NOT headers MATCHES "TERMINAL_SERVICE_AWARE")
  message(FATAL_ERROR "${PROGRAM} is not marked terminal-server aware")
endif()
