cmake_minimum_required(VERSION 3.25)
# The installation into a folder of the administrator's choice: the program with a new database of this
# system beside it; installed again, the database is left byte for byte as the factory's use left it; and
# under DESTDIR everything lands below it. Run by the test `install` with BINARY_DIR (the build to install
# from) and WORK_DIR (emptied first).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/stockroom)
set(database ${prefix}/data_link.mdb)

function(install_into prefix)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN} ${CMAKE_COMMAND} --install ${BINARY_DIR}
        --prefix ${prefix} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "installing into ${prefix} failed:\n${output}")
    endif()
endfunction()

install_into(${prefix})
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

# The factory's data, standing in as bytes no schema writes.
file(APPEND ${database} "the factory's data")
file(SHA256 ${database} used)
install_into(${prefix})
file(SHA256 ${database} reinstalled)
if(NOT reinstalled STREQUAL used)
    message(FATAL_ERROR "installing again changed ${database}")
endif()

set(staged ${WORK_DIR}/staged)
install_into(${staged} DESTDIR=${WORK_DIR}/destdir)
if(NOT EXISTS ${WORK_DIR}/destdir${staged}/stockroom OR NOT EXISTS ${WORK_DIR}/destdir${staged}/data_link.mdb
        OR EXISTS ${staged})
    message(FATAL_ERROR "installing under DESTDIR=${WORK_DIR}/destdir wrote beside it")
endif()
