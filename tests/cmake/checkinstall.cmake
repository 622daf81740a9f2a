cmake_minimum_required(VERSION 3.25)
# The installation into a folder of the administrator's choice: the program with a new database of this
# system beside it, and the install says so; installed again, it says the database is kept, and leaves it
# byte for byte as the factory's use left it; under DESTDIR everything lands below it. A draft an install
# killed while writing left behind gives way to a whole new database; whatever already holds the name
# data_link.mdb stays as it was: a file (even one torn by an older install) or a link to one is kept, and
# a dangling link or a folder fails the install with the reason. Run by the test `install` with BINARY_DIR
# (the build to install from) and WORK_DIR (emptied first).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/stockroom)
set(database ${prefix}/data_link.mdb)

# Installs into prefix (ARGN: settings added to the environment) and fails the check unless the install
# succeeds, or with succeeds NO fails, and its output has the words says.
function(expect_install prefix succeeds says)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN} ${CMAKE_COMMAND} --install ${BINARY_DIR}
        --prefix ${prefix} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(succeeded NO)
    if(result EQUAL 0)
        set(succeeded YES)
    endif()
    string(FIND "${output}" "${says}" found)
    if(NOT succeeded STREQUAL succeeds OR found EQUAL -1)
        message(FATAL_ERROR "installing into ${prefix} should succeed: ${succeeds}, and say \"${says}\"; "
            "it ended with ${result}:\n${output}")
    endif()
endfunction()

expect_install(${prefix} YES "mkdb: wrote a new database ${database}")
if(NOT EXISTS ${prefix}/stockroom OR IS_DIRECTORY ${prefix}/stockroom)
    message(FATAL_ERROR "the program is not installed as ${prefix}/stockroom")
endif()
# "SQLite format 3\0", and the operators' table from the schema.
file(READ ${database} header LIMIT 16 HEX)
file(READ ${database} content HEX)
string(HEX "CREATE TABLE hn_pass" table)
string(FIND "${content}" "${table}" found)
if(NOT header STREQUAL "53514c69746520666f726d6174203300" OR found EQUAL -1)
    message(FATAL_ERROR "${database} is no database of this system")
endif()
file(SHA256 ${database} new_database)

# The factory's data, standing in as bytes no schema writes.
file(APPEND ${database} "the factory's data")
file(SHA256 ${database} used)
expect_install(${prefix} YES "mkdb: kept the existing database ${database}")
file(SHA256 ${database} reinstalled)
if(NOT reinstalled STREQUAL used)
    message(FATAL_ERROR "installing again changed ${database}")
endif()

set(staged ${WORK_DIR}/staged)
expect_install(${staged} YES "mkdb: wrote a new database ${WORK_DIR}/destdir${staged}/data_link.mdb"
    DESTDIR=${WORK_DIR}/destdir)
if(NOT EXISTS ${WORK_DIR}/destdir${staged}/stockroom OR NOT EXISTS ${WORK_DIR}/destdir${staged}/data_link.mdb
        OR EXISTS ${staged})
    message(FATAL_ERROR "installing under DESTDIR=${WORK_DIR}/destdir wrote beside it")
endif()

# A killed install's draft, an SQLite file torn off, with the journal SQLite keeps beside it while it writes.
set(killed ${WORK_DIR}/killed)
file(MAKE_DIRECTORY ${killed})
file(COPY_FILE ${WORK_DIR}/destdir${staged}/data_link.mdb ${killed}/data_link.mdb.mkdb-draft)
file(APPEND ${killed}/data_link.mdb.mkdb-draft "torn by a kill")
file(WRITE ${killed}/data_link.mdb.mkdb-draft-journal "the torn draft's journal")
expect_install(${killed} YES "mkdb: wrote a new database ${killed}/data_link.mdb")
file(SHA256 ${killed}/data_link.mdb written)
if(NOT written STREQUAL new_database OR EXISTS ${killed}/data_link.mdb.mkdb-draft
        OR EXISTS ${killed}/data_link.mdb.mkdb-draft-journal)
    message(FATAL_ERROR "installing after a kill left no whole new database ${killed}/data_link.mdb, "
        "or left the draft beside it")
endif()

# What the names data_link.mdb (held), its journal and its draft hold: where a link leads, a folder's
# entries, a file's bytes; nothing when free.
function(describe held description)
    set(words "")
    foreach(name ${held} ${held}-journal ${held}.mkdb-draft ${held}.mkdb-draft-journal)
        string(APPEND words "\n${name}: ")
        if(IS_SYMLINK ${name})
            file(READ_SYMLINK ${name} leads)
            string(APPEND words "link to ${leads} ")
        endif()
        if(IS_DIRECTORY ${name})
            file(GLOB entries ${name}/*)
            string(APPEND words "folder of ${entries}")
        elseif(EXISTS ${name})
            file(SHA256 ${name} bytes)
            string(APPEND words "file of ${bytes}")
        endif()
    endforeach()
    set(${description} "${words}" PARENT_SCOPE)
endfunction()

# What already holds data_link.mdb, whether the install succeeds over it and what it says; that name and
# those beside it, and where a link leads, stay as they were.
foreach(case torn linked dangling folder clerk)
    set(held ${WORK_DIR}/${case}/data_link.mdb)
    file(MAKE_DIRECTORY ${WORK_DIR}/${case})
    if(case STREQUAL "torn")
        # An older install killed while it wrote at the final name.
        file(WRITE ${held} "SQLite format 3 torn by a kill")
        file(WRITE ${held}-journal "the torn database's journal")
        set(succeeds YES)
        set(says "mkdb: kept the existing database ${held}")
    elseif(case STREQUAL "linked")
        file(WRITE ${WORK_DIR}/elsewhere.mdb "the factory's data")
        file(CREATE_LINK ${WORK_DIR}/elsewhere.mdb ${held} SYMBOLIC)
        set(succeeds YES)
        set(says "mkdb: kept the existing database ${held}")
    elseif(case STREQUAL "dangling")
        file(CREATE_LINK ${WORK_DIR}/nowhere.mdb ${held} SYMBOLIC)
        set(succeeds NO)
        set(says "mkdb: ${held} is a symbolic link that leads nowhere")
    elseif(case STREQUAL "folder")
        file(MAKE_DIRECTORY ${held})
        set(succeeds NO)
        set(says "mkdb: ${held} is a folder")
    else()
        # Nothing at the name, and a clerk's files at the draft's and its journal's: no draft of mkdb's, so
        # both stay.
        file(WRITE ${held}.mkdb-draft "a clerk's notes")
        file(WRITE ${held}.mkdb-draft-journal "a clerk's journal")
        set(succeeds NO)
        set(says "mkdb: ${held}.mkdb-draft is in the way of mkdb's draft")
    endif()
    describe(${held} before)
    expect_install(${WORK_DIR}/${case} ${succeeds} "${says}")
    describe(${held} after)
    if(NOT after STREQUAL before)
        message(FATAL_ERROR "installing over the ${case} data_link.mdb changed what was there; "
            "before:${before}\nafter:${after}")
    endif()
endforeach()
