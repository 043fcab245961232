# Installs the build tree BUILD into PREFIX and checks what lands there:
#   cmake -DBUILD=build -DPREFIX=/tmp/p -DVERSION=0.1.0 -P cmake/CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status})")
endif()

set(expected bin/tessel-cli)
foreach(program Tessel Tessel_Dialogue Zarnick Dorvane)
    list(APPEND expected bin/${program} share/applications/${program}.desktop
         share/icons/hicolor/scalable/apps/${program}.svg)
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

foreach(program Tessel Tessel_Dialogue Zarnick Dorvane)
    file(STRINGS ${PREFIX}/share/applications/${program}.desktop entry)
    if(NOT "Exec=${program} %f" IN_LIST entry OR NOT "Icon=${program}" IN_LIST entry)
        message(FATAL_ERROR "${program}.desktop does not start ${program} with its icon")
    endif()
endforeach()

# The installed programs run on their own.
foreach(program Tessel Tessel_Dialogue Zarnick Dorvane tessel-cli)
    execute_process(COMMAND ${PREFIX}/bin/${program} --version OUTPUT_VARIABLE out
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n")
        message(FATAL_ERROR "${program} --version said \"${out}\" (${status})")
    endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/tessel-cli sample ${PREFIX}/sample
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT EXISTS ${PREFIX}/sample/sample.smc)
    message(FATAL_ERROR "the installed tessel-cli made no sample image (${status})")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "Installed and ran the suite in ${PREFIX}")
