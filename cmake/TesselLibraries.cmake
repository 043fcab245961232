# Qt-free core libraries register their files here, so that one check can prove
# that none of them includes a Qt header.
set_property(GLOBAL PROPERTY TESSEL_QT_FREE_FILES "")

# tessel_core_library(name file...): a static library of the Qt-free core. List
# the headers too, so that the check sees them.
function(tessel_core_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    foreach(file IN LISTS ARGN)
        set_property(GLOBAL APPEND PROPERTY TESSEL_QT_FREE_FILES
                     ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
endfunction()

function(tessel_add_qt_free_check)
    get_property(files GLOBAL PROPERTY TESSEL_QT_FREE_FILES)
    add_test(NAME qt_free_core
             COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-qt-free.sh ${files})
endfunction()
