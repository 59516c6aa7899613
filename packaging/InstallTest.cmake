# Installs the build into a fresh prefix and runs the installed game from there:
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallTest.cmake
# Fails when a file is missing, the desktop entry does not name the installed executable and
# icon, or the installed game does not find its installed content.
foreach(var BUILD_DIR PREFIX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(exe "${PREFIX}/bin/idle-factory")
set(content "${PREFIX}/share/idle-factory/content")
set(desktop "${PREFIX}/share/applications/idle-factory.desktop")
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/idle-factory.svg")
foreach(path "${exe}" "${content}/refdata" "${content}/BALANCE.md" "${desktop}" "${icon}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS "${desktop}" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Idle Factory" "Exec=idle-factory"
        "Icon=idle-factory")
  list(FIND entry "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${desktop} lacks the line: ${line}")
  endif()
endforeach()
file(READ "${icon}" svg LIMIT 512)
if(NOT svg MATCHES "<svg ")
  message(FATAL_ERROR "${icon} is not an SVG file")
endif()

# The installed game picks the content beside it.
execute_process(COMMAND "${exe}" --check-content RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
string(REGEX MATCH "content check of ([^\n]*): ([0-9]+) tables read, 0 errors" found "${out}")
if(NOT rc EQUAL 0 OR NOT found)
  message(FATAL_ERROR "--check-content of the installed game failed (${rc}):\n${out}${err}")
endif()
file(REAL_PATH "${CMAKE_MATCH_1}" checked)
file(REAL_PATH "${content}" installed)
if(NOT checked STREQUAL installed OR CMAKE_MATCH_2 LESS 1)
  message(FATAL_ERROR "the installed game read ${CMAKE_MATCH_1}, not ${content}")
endif()

# Two seconds of headless play with a save of its own.
set(data "${PREFIX}-data")
file(REMOVE_RECURSE "${data}")
execute_process(COMMAND "${exe}" --headless --seconds 2 --data-dir "${data}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}:\n${out}${err}")
endif()
if(err MATCHES "\\[error\\]")
  message(FATAL_ERROR "the installed game logged errors:\n${err}")
endif()
if(NOT err MATCHES "LoadTable:<floor> end !!! cnt:[1-9]" OR NOT err MATCHES "RefDataMgr Init End!!!")
  message(FATAL_ERROR "the installed game did not load its tables:\n${err}")
endif()
if(NOT EXISTS "${data}/save.db")
  message(FATAL_ERROR "the installed game wrote no save to ${data}")
endif()
file(REMOVE_RECURSE "${PREFIX}" "${data}")
message(STATUS "installed into ${PREFIX}; the installed game ran 2 s on ${installed}")
