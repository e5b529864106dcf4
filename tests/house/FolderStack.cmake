# Checks that the folders under src/ stack one way: a folder includes only from folders of the
# layers below its own. Run as: cmake -DSOURCE_DIR=<src> -P FolderStack.cmake
#
# The stack, from the bottom. A new folder must be given its layer here (and in the README's table of folders).
set(stack
    "platform archive"
    "widgets"
    "report"
    "backlabel"
    "design"
    "access attachments help printing search"
    "export labelcheck"
    "publish designer"
    "editor"
    "app"
    "guide")

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(layer 0)
foreach(folders IN LISTS stack)
    separate_arguments(folders UNIX_COMMAND "${folders}")
    foreach(folder IN LISTS folders)
        set(layer_of_${folder} ${layer})
    endforeach()
    math(EXPR layer "${layer} + 1")
endforeach()

set(faults "")
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(folder IN LISTS entries)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}" OR folder STREQUAL "assets")
        continue()
    endif()
    if(NOT DEFINED layer_of_${folder})
        string(APPEND faults "src/${folder} has no place in the stack\n")
        continue()
    endif()
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
         "${SOURCE_DIR}/${folder}/*.in")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z_]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([A-Za-z_]+)/.*$" "\\1" target "${line}")
            if(target STREQUAL folder OR NOT IS_DIRECTORY "${SOURCE_DIR}/${target}")
                continue()
            endif()
            if(NOT DEFINED layer_of_${target}
                    OR NOT layer_of_${target} LESS layer_of_${folder})
                file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
                string(APPEND faults
                    "src/${where} includes ${target}/, which does not stand below ${folder}/\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "The folders under src/ do not stack one way:\n${faults}")
endif()
message(STATUS "The folders under src/ stack one way")
