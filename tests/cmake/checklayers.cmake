cmake_minimum_required(VERSION 3.25)
# The layer check on a small tree (layersfixture): every include that crosses the layers is refused,
# however it is spelled, whatever the file's name ends in and wherever below its folder the file lies, as
# is a third-party header that another folder wraps, a header of a folder that is no layer (the tests'),
# and a source that a library compiles from outside its folder; outside the wrapping folder and the layer
# below it, so are the wrapped library's names, declared by a file itself, and the wrapping folder's own
# headers; the clean files pass. Run by the test `checklayers` with SOURCE_DIR (the project), BINARY_DIR
# (where the tree is configured), GENERATOR, CXX and Qt6_DIR.
set(fixture ${CMAKE_CURRENT_LIST_DIR}/layersfixture)
# What the check must say of each file that crosses the layers.
set(crosses ", which rules does not link")
set(refused
    "rules/relative.cpp: reaches rules/windows/view.h, of rules/windows${crosses}"
    "rules/parent.cpp: reaches store/store.h, of store${crosses}"
    "rules/angled.cpp: reaches rules/windows/view.h, of rules/windows${crosses}"
    "rules/blanks.cpp: reaches rules/windows/view.h, of rules/windows${crosses}"
    "rules/macro.cpp: reaches rules/windows/view.h, of rules/windows${crosses}"
    "rules/widgets.cpp: reaches the headers of QtWidgets, of Qt Widgets${crosses}"
    "rules/widgets.cpp: reaches the headers of QtGui, of Qt Gui${crosses}"
    "rules/crossing.cc: reaches rules/windows/view.h, of rules/windows${crosses}"
    "rules/header.h: reaches rules/windows/view.h, of rules/windows${crosses}"
    "rules/qtname.h: reaches the headers of QtWidgets, of Qt Widgets${crosses}"
    "rules/crossing.hpp: reaches store/store.h, of store${crosses}"
    "rules/detail/stored.cpp: reaches store/detail/count.h, of store${crosses}"
    "rules/detail/widgets.cpp: reaches the headers of QtWidgets, of Qt Widgets${crosses}"
    "rules/detail/widgets.cpp: reaches the headers of QtGui, of Qt Gui${crosses}"
    "rules/vendored.cpp: reaches vendor.h, of Vendor${crosses}"
    "rules/vendorname.h: reaches vendor.h, of Vendor${crosses}"
    "rules/windows/vendored.cpp: reaches vendor.h, of Vendor, which rules/windows does not link"
    "rules/windows/internal.cpp: reaches store/handle.h, which is store's own"
    "rules/windows/internal.cpp: reaches store/detail/query.h, which is store's own"
    "rules/forged.cpp: names vendor_conn, of Vendor, which store wraps"
    "rules/windows/named.h: names VENDOR_OK, of Vendor, which store wraps"
    "shared/helper.cpp: compiled into fixture_rules, of rules, from outside its folder"
    "rules/standin.cpp: reaches tests/support/standin.h, which lies in no layer")
set(clean rules/clean.cpp rules/clean.h rules/plain.cc rules/plain.hpp rules/detail/part.cpp
    rules/detail/part.h rules/windows/view.cpp rules/windows/view.h store/store.cpp
    store/vendorcall.cpp store/detail/count.h store/detail/query.h store/handle.h store/inner/inner.cpp
    ${BINARY_DIR}/rules/generated.cpp)

file(REMOVE_RECURSE ${BINARY_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${BINARY_DIR} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
            -DQt6_DIR=${Qt6_DIR} -DSTOCKROOM_CMAKE=${SOURCE_DIR}/cmake
    RESULT_VARIABLE configured OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the tree does not configure:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -R "^layers$" --output-on-failure
                WORKING_DIRECTORY ${BINARY_DIR} RESULT_VARIABLE passed OUTPUT_VARIABLE said ERROR_VARIABLE said)
message("${said}")
if(passed EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that crosses the layers")
endif()
set(faults 0)
foreach(line IN LISTS refused)
    string(FIND "${said}" "${line}" found)
    if(found EQUAL -1)
        message("not refused: ${line}")
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()
foreach(file IN LISTS clean)
    string(FIND "${said}" "${file}:" found)
    if(NOT found EQUAL -1)
        message("refused, though clean: ${file}")
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()
list(LENGTH refused expected)
if(NOT said MATCHES "${expected} breach\\(es\\) of the layers")
    message("refused more than the planted files")
    math(EXPR faults "${faults} + 1")
endif()
if(faults)
    message(FATAL_ERROR "${faults} fault(s) in the layer check")
endif()
