cmake_minimum_required(VERSION 3.25)
# Fails when a folder's source or header reaches a header of a folder its library does not link, a
# header of a Qt module it does not link, or a header of a third-party library that another folder wraps
# (SQLite's sqlite3.h, wrapped by app/db), and when a library compiles a source from outside its folder.
# It fails as well when a file reaches a header of the sources that lies in no layer (tests/support/...),
# when a file outside a folder and the folders below it reaches one of the folder's own
# headers (app/db/statements/sqlitehandle.h), or, outside a wrapping folder and those below it, holds one of the
# wrapped library's names in its text as a word of its own (sqlite3, sqlite3_exec, SQLITE_OK), in a
# comment or a string too.
# A folder's files are every source its library compiles, whatever its name ends in, and every source and
# header below it (.cpp, .cc, .cxx, .c++, .h, .hh, .hpp, .hxx, .inl), in its subfolders too, but for a
# subfolder that is a layer of its own (documents/windows); what the build generates for the folder (in the
# folder's place in the build tree, Qt's moc output say) is the folder's too, checked once it is there.
# What a file reaches is what the compiler resolves for it, with the flags its target compiles with (the
# compile commands CMake writes), however the #include is spelled: relative to the file, with "../", in
# angle brackets, after blanks, through a macro or through another header, or by the bare name of a Qt
# header its flags do not find. Run by the test `layers` with SOURCE_DIR, BINARY_DIR, LAYERS (the table
# written at configure time: folder=target=folders=modules=wrapped=internal=names, wrapped as
# label:header,header..., internal as folder/header,..., names a regular expression), COMMANDS
# (compile_commands.json), QT_HEADERS (the folder of the Qt modules' headers) and WORK_DIR (where the
# dependency lists are written).
set(parallel 4)

file(STRINGS ${LAYERS} rows)
set(folders "")
set(targets "")
# A wrapped header is known by its name, wherever it lies: the system's include folder lets every folder
# find it.
set(wrapped_headers "")
# The folders whose wrapped library has names, each with its expression and label.
set(name_wrappers "")
# A folder's own headers, by their path in the sources.
set(internal_headers "")
foreach(row IN LISTS rows)
    string(REGEX MATCH "^([^=]*)=([^=]*)=([^=]*)=([^=]*)=([^=]*)=([^=]*)=(.*)$" _ "${row}")
    list(APPEND folders ${CMAKE_MATCH_1})
    list(APPEND targets ${CMAKE_MATCH_2})
    set(folder_of_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
    string(REPLACE "," ";" allowed_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
    string(REPLACE "," ";" linked_${CMAKE_MATCH_1} "${CMAKE_MATCH_4}")
    set(wrapper ${CMAKE_MATCH_1})
    string(REPLACE "," ";" internal "${CMAKE_MATCH_6}")
    set(names "${CMAKE_MATCH_7}")
    foreach(header IN LISTS internal)
        list(APPEND internal_headers ${SOURCE_DIR}/${header})
        set(internal_to_${SOURCE_DIR}/${header} ${wrapper})
    endforeach()
    if(CMAKE_MATCH_5 MATCHES "^([^:]+):(.+)$")
        string(REPLACE "," ";" headers "${CMAKE_MATCH_2}")
        foreach(header IN LISTS headers)
            list(APPEND wrapped_headers ${header})
            set(wrapped_by_${header} ${wrapper})
            set(wrapped_label_${header} ${CMAKE_MATCH_1})
        endforeach()
        if(NOT names STREQUAL "")
            list(APPEND name_wrappers ${wrapper})
            set(names_of_${wrapper} "${names}")
            set(names_label_${wrapper} ${CMAKE_MATCH_1})
        endif()
    endif()
endforeach()

# Whether folder is wrapper or a folder below it: where a wrapping folder's names and own headers may be
# used, the wrapping folder's subfolders being layers of their own or not.
macro(within folder wrapper out)
    string(FIND "${folder}/" "${wrapper}/" _at)
    if(_at EQUAL 0)
        set(${out} TRUE)
    else()
        set(${out} FALSE)
    endif()
endmacro()

# A path as a regular expression that matches it literally.
function(literal path out)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" path "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()
literal(${SOURCE_DIR} in_sources)
literal(${BINARY_DIR} in_build)
literal(${QT_HEADERS} in_qt)

# The layer a file belongs to: the nearest folder above its place in the tree that is a layer, so that a
# subfolder of a layer is the layer's own, unless it is a layer itself. Its place is its path in the build
# tree for what the build generates (the build tree may lie inside the sources), else in the sources.
# Empty for a file of no layer.
macro(layer_of path out)
    if("${path}" MATCHES "^${in_build}/")
        file(RELATIVE_PATH _above ${BINARY_DIR} ${path})
    elseif("${path}" MATCHES "^${in_sources}/")
        file(RELATIVE_PATH _above ${SOURCE_DIR} ${path})
    else()
        set(_above "")
    endif()
    cmake_path(GET _above PARENT_PATH _above)
    while(NOT _above STREQUAL "" AND NOT _above IN_LIST folders)
        cmake_path(GET _above PARENT_PATH _above)
    endwhile()
    set(${out} "${_above}")
endmacro()

# A file as the messages name it: relative to the sources where it lies among them.
macro(shown_as path out)
    if("${path}" MATCHES "^${in_sources}/")
        file(RELATIVE_PATH ${out} ${SOURCE_DIR} ${path})
    else()
        set(${out} ${path})
    endif()
endmacro()

set(breaches 0)

# The compile commands of the layers' own targets, each known by the object it writes
# (-o …/CMakeFiles/<target>.dir/…), with their flags less what the compile writes (object, dependency
# file). A source that a layer's target compiles from outside the layer's folder is refused: a file's
# folder alone says which layer it is of.
file(READ ${COMMANDS} json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON command GET "${json}" ${i} command)
    separate_arguments(arguments UNIX_COMMAND "${command}")
    set(flags "")
    set(output "")
    set(next "")
    foreach(argument IN LISTS arguments)
        if(next STREQUAL "output")
            set(output "${argument}")
            set(next "")
        elseif(next STREQUAL "skip")
            set(next "")
        elseif(argument STREQUAL "-o")
            set(next "output")
        elseif(argument MATCHES "^-(c|MF|MT|MQ)$")
            set(next "skip")
        elseif(NOT argument MATCHES "^-(MD|MMD)$")
            list(APPEND flags "${argument}")
        endif()
    endforeach()
    if(NOT output MATCHES "(^|/)CMakeFiles/([^/]+)\\.dir/" OR NOT CMAKE_MATCH_2 IN_LIST targets)
        continue() # a target of no layer (a test, a tool)
    endif()
    set(target ${CMAKE_MATCH_2})
    set(folder ${folder_of_${target}})
    string(JSON directory GET "${json}" ${i} directory)
    string(JSON file GET "${json}" ${i} file)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${directory} NORMALIZE)
    set(flags_${i} "${flags}")
    set(directory_${i} "${directory}")
    set(file_${i} "${file}")
    if(NOT DEFINED template_${folder})
        set(template_${folder} ${i})
    endif()
    layer_of(${file} layer)
    if(NOT layer STREQUAL folder)
        shown_as(${file} shown)
        message("${shown}: compiled into ${target}, of ${folder}, from outside its folder")
        math(EXPR breaches "${breaches} + 1")
    endif()
    # A source the build generates and has not yet written is checked once it is there.
    if(EXISTS ${file} OR NOT file MATCHES "^${in_build}/")
        list(APPEND compiled_${folder} ${i})
    endif()
endforeach()

# The dependency list of every file, written by the compiler, a few at a time.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(jobs "")
set(commands "")
set(running 0)
set(failures "")
macro(run_pending)
    if(running GREATER 0)
        # The commands of one execute_process run at the same time; none reads or writes the pipe.
        execute_process(${commands} RESULTS_VARIABLE results ERROR_VARIABLE errors)
        foreach(result IN LISTS results)
            if(NOT result EQUAL 0)
                list(APPEND failures "${errors}")
            endif()
        endforeach()
        set(commands "")
        set(running 0)
    endif()
endmacro()
# Lists what checked_file reaches, compiled with the flags of compile command `like`, for the layer
# of_folder.
macro(list_includes checked_file of_folder like)
    list(LENGTH jobs n)
    list(APPEND jobs ${n})
    set(job_file_${n} ${checked_file})
    set(job_folder_${n} ${of_folder})
    set(job_base_${n} ${directory_${like}})
    # -MG: a header not there (one the build generates) is listed as named, not looked for.
    list(APPEND commands COMMAND ${flags_${like}} -w -M -MG -MF ${WORK_DIR}/${n}.d -x c++ ${checked_file})
    math(EXPR running "${running} + 1")
    if(running EQUAL parallel)
        run_pending()
    endif()
endmacro()
foreach(folder IN LISTS folders)
    # Every source and header below the folder, but those of a subfolder that is a layer of its own.
    set(below "")
    foreach(extension IN ITEMS cpp cc cxx c++ h hh hpp hxx inl)
        file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.${extension})
        list(APPEND below ${found})
    endforeach()
    set(own "")
    foreach(file IN LISTS below)
        layer_of(${file} layer)
        if(layer STREQUAL folder)
            list(APPEND own ${file})
        endif()
    endforeach()
    if(own AND NOT DEFINED template_${folder})
        message(FATAL_ERROR "no compile command of the target of ${folder} in ${COMMANDS}: configure first")
    endif()
    # What the folder's target compiles, with its own flags; the rest (headers, a source only a test
    # compiles) with the flags of one of the target's compiles.
    foreach(i IN LISTS compiled_${folder})
        list_includes(${file_${i}} ${folder} ${i})
        list(REMOVE_ITEM own ${file_${i}})
    endforeach()
    foreach(file IN LISTS own)
        list_includes(${file} ${folder} ${template_${folder}})
    endforeach()
endforeach()
run_pending()
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "the compiler could not read the includes:\n${failures}")
endif()

# Said once for each folder or module a file crosses into, with the first header it reaches there.
macro(crossing what named)
    if(NOT "${what}" IN_LIST reported)
        list(APPEND reported "${what}")
        message("${shown}: reaches ${named}, of ${what}, which ${folder} does not link")
        math(EXPR breaches "${breaches} + 1")
    endif()
endmacro()
foreach(n IN LISTS jobs)
    set(folder ${job_folder_${n}})
    shown_as(${job_file_${n}} shown)
    file(READ ${WORK_DIR}/${n}.d listed)
    string(REPLACE "\\\n" " " listed "${listed}")
    string(REGEX REPLACE "^[^:]*: *" "" listed "${listed}")
    string(REGEX MATCHALL "[^ \t\n]+" headers "${listed}")
    # A path the compiler did not resolve plainly ("../", "./", a header named relative to the build)
    # is made absolute and plain first.
    set(plain ${headers})
    list(FILTER plain EXCLUDE REGEX "^[^/]|/\\.\\.?/")
    list(FILTER headers INCLUDE REGEX "^[^/]|/\\.\\.?/")
    foreach(header IN LISTS headers)
        set(named ${header})
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${job_base_${n}} NORMALIZE)
        # A header the folder's flags do not find (-MG lists it as named) that a Qt module holds, <QWidget>
        # say, reaches that module: a window including the file would find it and build.
        if(NOT EXISTS ${header} AND named MATCHES "^[A-Za-z0-9_]+(\\.h)?$")
            file(GLOB module_headers ${QT_HEADERS}/Qt*/${named})
            if(module_headers)
                list(GET module_headers 0 header)
            endif()
        endif()
        list(APPEND plain ${header})
    endforeach()
    # The file itself is listed first, and is no include.
    list(REMOVE_ITEM plain ${job_file_${n}})
    set(reported "")
    foreach(header IN LISTS plain)
        layer_of(${header} into)
        if(NOT into STREQUAL "" AND NOT into STREQUAL folder AND NOT into IN_LIST allowed_${folder})
            shown_as(${header} named)
            crossing("${into}" "${named}")
        endif()
        # A header of the sources that no layer holds (the tests' support, a tool's) is no library's to
        # build on; a wrapped header lying there is judged below.
        cmake_path(GET header FILENAME name)
        if(into STREQUAL "" AND "${header}" MATCHES "^${in_sources}/" AND NOT "${header}" MATCHES "^${in_build}/"
           AND NOT name IN_LIST wrapped_headers)
            shown_as(${header} named)
            message("${shown}: reaches ${named}, which lies in no layer")
            math(EXPR breaches "${breaches} + 1")
        endif()
    endforeach()
    # The third-party headers that another folder wraps.
    foreach(header IN LISTS plain)
        cmake_path(GET header FILENAME name)
        if(name IN_LIST wrapped_headers AND NOT wrapped_by_${name} STREQUAL folder)
            crossing("${wrapped_label_${name}}" "${name}")
        endif()
    endforeach()
    # The headers a folder keeps to itself and the folders below it.
    foreach(header IN LISTS plain)
        if(header IN_LIST internal_headers)
            within(${folder} ${internal_to_${header}} inside)
            if(NOT inside)
                shown_as(${header} named)
                message("${shown}: reaches ${named}, which is ${internal_to_${header}}'s own")
                math(EXPR breaches "${breaches} + 1")
            endif()
        endif()
    endforeach()
    # The names of a library another folder wraps, as words of the file's text: a file that declares them
    # itself reaches the library without its header.
    foreach(wrapper IN LISTS name_wrappers)
        within(${folder} ${wrapper} inside)
        if(NOT inside)
            if(NOT DEFINED text)
                file(READ ${job_file_${n}} text)
            endif()
            if(text MATCHES "(^|[^A-Za-z0-9_])(${names_of_${wrapper}})([^A-Za-z0-9_]|$)")
                message("${shown}: names ${CMAKE_MATCH_2}, of ${names_label_${wrapper}}, which ${wrapper} wraps")
                math(EXPR breaches "${breaches} + 1")
            endif()
        endif()
    endforeach()
    unset(text)
    # The Qt modules it reaches.
    set(modules ${plain})
    list(FILTER modules INCLUDE REGEX "^${in_qt}/Qt[A-Za-z]+/")
    list(TRANSFORM modules REPLACE "^${in_qt}/Qt([A-Za-z]+)/.*$" "\\1")
    list(REMOVE_DUPLICATES modules)
    foreach(module IN LISTS modules)
        if(NOT module IN_LIST linked_${folder})
            crossing("Qt ${module}" "the headers of Qt${module}")
        endif()
    endforeach()
endforeach()
if(breaches)
    message(FATAL_ERROR "${breaches} breach(es) of the layers")
endif()
list(LENGTH jobs files)
message("every include of ${files} files keeps to its folder's links")
