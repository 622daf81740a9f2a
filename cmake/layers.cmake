# The layers: each folder is one library (or the program), and builds only on the libraries it links.
# The test `layers` fails when a source or header of the folder, or of a subfolder that is no layer of its
# own, reaches a header of a folder its library does not reach through its links, or a header of a Qt
# module it does not link, and when a library compiles a source from outside its folder: it asks the
# compiler which headers each file resolves, with its target's flags, so no spelling of an #include
# passes. A folder that wraps a third-party library keeps its headers, its names and the folder's own
# headers from the others.

# The compile commands are what the test runs the compiler with.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(_stockroom_cmake ${CMAKE_CURRENT_LIST_DIR})

# stockroom_library(NAME SOURCES file... LINKS target... [WRAPS label PRIVATE_LINKS target...
# WRAPPED_HEADERS header... [WRAPPED_NAMES regex]] [INTERNAL_HEADERS header...]): the static library of one
# folder. LINKS names the libraries below it that it builds on; what they link comes with them. WRAPS names
# a third-party library (SQLite, FreeTDS) that the folder alone speaks to: it links PRIVATE_LINKS
# privately, and the test `layers` refuses a file of any other folder that reaches one of WRAPPED_HEADERS
# (by its name, wherever it lies), or, outside the folder and the folders below it, whose text holds a
# word that WRAPPED_NAMES matches whole (the library's identifiers, which a file could declare itself), so
# the others use the folder's own interface. INTERNAL_HEADERS, named relative to the folder, are the
# folder's own: `layers` refuses them to a file outside the folder and the folders below it, even one
# whose library links the folder's.
function(stockroom_library name)
    cmake_parse_arguments(ARG "" "WRAPS;WRAPPED_NAMES"
        "SOURCES;LINKS;PRIVATE_LINKS;WRAPPED_HEADERS;INTERNAL_HEADERS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    if(ARG_WRAPS)
        if(NOT ARG_WRAPPED_HEADERS)
            message(FATAL_ERROR "${name} wraps ${ARG_WRAPS} without naming its headers (WRAPPED_HEADERS)")
        endif()
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
        string(REPLACE ";" "," headers "${ARG_WRAPPED_HEADERS}")
        set_property(TARGET ${name} PROPERTY STOCKROOM_WRAPS "${ARG_WRAPS}:${headers}")
        set_property(TARGET ${name} PROPERTY STOCKROOM_WRAPPED_NAMES "${ARG_WRAPPED_NAMES}")
    elseif(ARG_PRIVATE_LINKS OR ARG_WRAPPED_HEADERS OR ARG_WRAPPED_NAMES)
        message(FATAL_ERROR "${name} links privately without saying what it wraps (WRAPS)")
    endif()
    set_property(TARGET ${name} PROPERTY STOCKROOM_INTERNAL_HEADERS "${ARG_INTERNAL_HEADERS}")
    _stockroom_layer(${name})
endfunction()

# stockroom_program(NAME SOURCES file... LINKS target...): the program of one folder, on top of the
# libraries it links.
function(stockroom_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    _stockroom_layer(${name})
endfunction()

function(_stockroom_layer name)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(TARGET ${name} PROPERTY STOCKROOM_FOLDER ${folder})
    set_property(GLOBAL APPEND PROPERTY STOCKROOM_LAYERS ${name})
endfunction()

# What a target builds on, directly or not: the folders of the layers and the Qt modules (Core, Widgets,
# PrintSupport ...) it links. A target of the project that is no layer (a group of libraries) passes its
# links on.
function(_stockroom_reachable target folders_out modules_out)
    set(folders "")
    set(modules "")
    get_property(layers GLOBAL PROPERTY STOCKROOM_LAYERS)
    if(target IN_LIST layers)
        get_target_property(links ${target} LINK_LIBRARIES)
    else()
        get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
        if(NOT TARGET ${link})
            continue()
        endif()
        get_target_property(link_imported ${link} IMPORTED)
        if(link_imported)
            if(NOT link MATCHES "^Qt6::([A-Za-z]+)$")
                continue()
            endif()
            list(APPEND modules ${CMAKE_MATCH_1})
        elseif(link IN_LIST layers)
            get_target_property(folder ${link} STOCKROOM_FOLDER)
            list(APPEND folders ${folder})
        endif()
        _stockroom_reachable(${link} below_folders below_modules)
        list(APPEND folders ${below_folders})
        list(APPEND modules ${below_modules})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(REMOVE_DUPLICATES modules)
    set(${folders_out} "${folders}" PARENT_SCOPE)
    set(${modules_out} "${modules}" PARENT_SCOPE)
endfunction()

# Writes each folder with the folders and Qt modules it may include from, the third-party library it
# wraps with its headers and the regular expression of its names, and its own headers, and adds the test
# that checks the includes.
function(stockroom_write_layers)
    get_property(layers GLOBAL PROPERTY STOCKROOM_LAYERS)
    set(table "")
    foreach(layer IN LISTS layers)
        get_target_property(folder ${layer} STOCKROOM_FOLDER)
        _stockroom_reachable(${layer} folders modules)
        string(REPLACE ";" "," folders "${folders}")
        string(REPLACE ";" "," modules "${modules}")
        get_target_property(wraps ${layer} STOCKROOM_WRAPS)
        get_target_property(names ${layer} STOCKROOM_WRAPPED_NAMES)
        get_target_property(internal ${layer} STOCKROOM_INTERNAL_HEADERS)
        # A property the layer does not set (a program's) reads as NOTFOUND.
        foreach(field IN ITEMS wraps names internal)
            if(NOT ${field})
                set(${field} "")
            endif()
        endforeach()
        list(TRANSFORM internal PREPEND "${folder}/")
        string(REPLACE ";" "," internal "${internal}")
        # The expression last: it may hold any character but a line's end.
        string(APPEND table "${folder}=${layer}=${folders}=${modules}=${wraps}=${internal}=${names}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${table}")
    # The folder that holds the headers of every Qt module (QtCore, QtWidgets ...).
    get_target_property(qt_core_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    foreach(directory IN LISTS qt_core_includes)
        if(IS_DIRECTORY ${directory}/QtCore)
            set(qt_headers ${directory})
        endif()
    endforeach()
    add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
        -DBINARY_DIR=${CMAKE_BINARY_DIR} -DLAYERS=${CMAKE_BINARY_DIR}/layers.txt
        -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json
        -DQT_HEADERS=${qt_headers} -DWORK_DIR=${CMAKE_BINARY_DIR}/layerdeps
        -P ${_stockroom_cmake}/checklayers.cmake)
endfunction()
