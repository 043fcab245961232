# The version header every program includes, generated into the build tree.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
               ${PROJECT_BINARY_DIR}/generated/core/image/Version.h @ONLY)

# tessel_core_library(name file...): a static library of the Qt-free core.
function(tessel_core_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                              ${PROJECT_BINARY_DIR}/generated)
endfunction()

# One check proves that nothing under src/core includes a Qt header.
function(tessel_add_qt_free_check)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/core/*.h
         ${PROJECT_SOURCE_DIR}/src/core/*.cpp)
    add_test(NAME qt_free_core
             COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-qt-free.sh ${files})
    set_tests_properties(qt_free_core PROPERTIES LABELS unit)
endfunction()
