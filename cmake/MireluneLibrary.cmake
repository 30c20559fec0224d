# One function declares a library of the system with everything that comes with it:
#   mirelune_library(<Name>
#     [LINKS <targets...>]          public links (the library's Deliverable line, plus Base/Platform)
#     [PRIVATE_LINKS <targets...>]  implementation-only links (ICU, SQLite, X11, ...)
#     [TEST_LINKS <targets...>]     extra links of the test executable
#     [SANITIZED_TESTS]             also build and run its tests in the fuzz tree (ASan, UBSan)
#     [TSAN_TESTS]                  build its tests in the TSan tree, which runs those labelled tsan
#     [SUPPRESS_OUTSIDE_LEAKS]      its tests ignore what outside libraries (fontconfig, GLib, AT-SPI,
#                                   Qt's X11 plug-in) keep allocated until the process ends
#     [LONG_TESTS <suites...>]      integration suites given a run of 20 minutes, not 5 (a walk
#                                   through the whole program)
#     [TESTING <targets...>]        also <Name>Testing, the test support in tests/support/ that the
#                                   tests of this library and of those above it link: the library
#                                   and these targets (PRIVATE before implementation-only ones)
#     [PLUGIN <output name>])       a module that other programs load (see _mirelune_plugin_library)
#
# Folder layout it reads: include/, src/ and tests/ (recursively, so rooms work), tests/fixtures/,
# tests/support/ (*.cpp or src/*.cpp, and include/ on the include path of its users),
# resources/, bench/*.cpp, fuzz/*.cpp with seeds in fuzz/corpus/<target>/.
# The headers of include/ and src/ are listed among the sources and AUTOMOC is on, so moc sees a
# Q_OBJECT wherever it is declared (QT_NO_KEYWORDS: Q_SIGNALS, Q_SLOTS and Q_EMIT).
#
# Test labels come from the GoogleTest suite name:
#   ...IntegrationTest  -> integration (real files, processes, servers)
#   ...UiTest           -> ui (offscreen Qt)
#   ...ConcurrencyTest  -> tsan (run in the main tree and again under ThreadSanitizer)
#   anything else       -> unit (one test of ctest per suite, the suite run in one process)
#
# What a tree builds of a library's tests (scripts/test sets these up, see README.md beside this file):
#   main tree     every library's tests
#   fuzz tree     the tests of SANITIZED_TESTS libraries, every label, and the fuzz targets
#   TSan tree     of TSAN_TESTS libraries, only the test files that hold a ...ConcurrencyTest suite
#                 and the support files they include
include(GoogleTest)
# Generated sources are rewritten only when their text changes, so configuring again recompiles nothing.
include(${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake)
set(_mirelune_cmake_dir ${CMAKE_CURRENT_LIST_DIR})

set(MIRELUNE_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Werror)
if(MIRELUNE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A group includes its members, so GCC takes each for a header and warns of every class whose
  # member's type lives in the file's anonymous namespace, which compiled alone is no warning.
  # And GCC 12 inlines across a group's files deeper than across one file's functions, where its
  # flow analysis takes the moves of std::variant and std::optional for reads of uninitialised
  # storage (the same code compiled file by file gives no such warning).
  list(APPEND MIRELUNE_WARNINGS -Wno-subobject-linkage -Wno-maybe-uninitialized)
endif()

if(MIRELUNE_FUZZ)
  set(MIRELUNE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${MIRELUNE_SANITIZER_FLAGS})
  add_link_options(${MIRELUNE_SANITIZER_FLAGS})
  # Coverage guides the fuzzer only through the code a fuzz target runs: the libraries and the
  # targets themselves. Test executables never link into one, and their compiles cost a fifth less
  # without it.
  set(MIRELUNE_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
  set(MIRELUNE_SANITIZED_TREE ON)
elseif(MIRELUNE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  set(MIRELUNE_SANITIZED_TREE ON)
else()
  set(MIRELUNE_SANITIZED_TREE OFF)
endif()

# Test code (test executables, their support libraries and helper programs) compiles unoptimised in
# every tree: what the release tree's tests check is the product's -O2 code, and its own test code
# compiles there in about half the time (a test group: 62 against 29 CPU-seconds).
set(MIRELUNE_TEST_CODE_OPTIONS ${MIRELUNE_WARNINGS})
if(NOT MIRELUNE_SANITIZED_TREE)
  list(APPEND MIRELUNE_TEST_CODE_OPTIONS -O0)
endif()

# Nothing of ours may turn an enum into a number by accident: every enumeration codes itself.
add_compile_definitions(JSON_DISABLE_ENUM_SERIALIZATION=1 QT_NO_KEYWORDS)

# _mirelune_keep_test_sources(<sources variable> <regex>): of the test files, those with a line
# matching <regex>, and the support files (files defining no test) whose header such a file
# includes, "Name.h" implemented in "Name.cpp", followed through the support files' own includes.
# Other support code stays out. The tree configures again when a test file changes.
# - The TSan tree runs only the ...ConcurrencyTest suites; support code left out there (an
#   allocator that replaces operator new, say) may clash with the sanitizer's runtime.
function(_mirelune_keep_test_sources sources_var regex)
  set(kept "")
  set(support "")
  foreach(source ${${sources_var}})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} marked REGEX "${regex}")
    file(STRINGS ${source} tests REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
    if(marked)
      list(APPEND kept ${source})
    elseif(NOT tests)
      list(APPEND support ${source})
    endif()
  endforeach()
  set(queue ${kept})
  while(queue)
    list(POP_FRONT queue source)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\\.h\"")
    foreach(line ${includes})
      string(REGEX REPLACE ".*\"([^\"]+)\\.h\".*" "\\1" header "${line}")
      get_filename_component(header ${header} NAME)
      foreach(candidate ${support})
        get_filename_component(candidate_stem ${candidate} NAME_WE)
        if(candidate_stem STREQUAL header)
          list(REMOVE_ITEM support ${candidate})
          list(APPEND kept ${candidate})
          list(APPEND queue ${candidate})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${sources_var} ${kept} PARENT_SCOPE)
endfunction()

# mirelune_unity_sources(<target> <sources variable>): with MIRELUNE_UNITY, the target compiles
# its .cpp files MIRELUNE_UNITY_BATCH at a time (the test support libraries call it too): most of a
# file's compile is spent on the same heavy headers (Qt, QCoro, nlohmann/json, GoogleTest), read
# once per group instead. The group files include their members by paths relative to themselves,
# so they read the same in every checkout and the compile cache hits across folders. Names in
# anonymous namespaces must therefore differ between the files of one library's src/ (and tests/).
# The sanitizer trees read each group's files in the opposite order (the groups hold the same
# files in every tree): a file that compiles only because a neighbour before it brought in an
# include or a declaration has that neighbour after it in one of the trees, and fails there.
function(mirelune_unity_sources name sources_var)
  if(NOT MIRELUNE_UNITY)
    return()
  endif()
  set(members ${${sources_var}})
  list(FILTER members INCLUDE REGEX "\\.cpp$")
  set(kept ${${sources_var}})
  list(FILTER kept EXCLUDE REGEX "\\.cpp$")
  # A file that includes its own moc output stays a source of its own: AUTOMOC scans only the
  # target's sources, so inside a group its .moc would never be made.
  foreach(member ${members})
    file(STRINGS ${member} moc_include REGEX "^#include \"[^\"]*\\.moc\"" LIMIT_COUNT 1)
    if(moc_include)
      list(REMOVE_ITEM members ${member})
      list(APPEND kept ${member})
    endif()
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_unity)
  set(index 0)
  while(members)
    set(lines "")
    foreach(slot RANGE 1 ${MIRELUNE_UNITY_BATCH})
      if(NOT members)
        break()
      endif()
      list(POP_FRONT members member)
      file(RELATIVE_PATH relative ${dir} ${member})
      list(APPEND lines "#include \"${relative}\"\n")
    endforeach()
    if(MIRELUNE_SANITIZED_TREE)
      list(REVERSE lines)
    endif()
    list(JOIN lines "" content)
    set(group ${dir}/${name}_${index}.cpp)
    mirelune_write_if_changed(${group} "${content}")
    list(APPEND kept ${group})
    math(EXPR index "${index} + 1")
  endwhile()
  set(${sources_var} ${kept} PARENT_SCOPE)
endfunction()

# Registers the tests of `target` that `filter` selects, with their label and time limit in
# seconds. The limit is handed to each test as MIRELUNE_TEST_TIMEOUT, so a test that runs another in
# a child process ends the child in time to report its output (platform::testing::runTestInOwnProcess).
function(_mirelune_discover_tests target filter label timeout)
  # Fixtures are found from the test executable's name (platform::testing::fixture).
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "${filter}"
    PROPERTIES LABELS ${label} TIMEOUT ${timeout} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "MIRELUNE_TEST_TIMEOUT=set:${timeout}")
endfunction()

# Registers the suites of `target` that `filter` selects as one test each, the whole suite in one
# process (cmake/RegisterTestSuites.cmake, read by ctest), with their label and time limit in
# seconds. Most unit tests take a few milliseconds; starting the executable for each, under a
# sanitizer, costs a third of a second.
function(_mirelune_discover_suites target filter label timeout)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_${label}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(executable [==[$<TARGET_FILE:${target}>]==])
set(filter [==[${filter}]==])
set(label ${label})
set(timeout ${timeout})
set(directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${_mirelune_cmake_dir}/RegisterTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

function(_mirelune_register_tests target long_suites)
  if(MIRELUNE_TSAN)
    _mirelune_discover_tests(${target} "*ConcurrencyTest.*" tsan 300)
    return()
  endif()
  _mirelune_discover_suites(${target} "-*IntegrationTest.*:*UiTest.*:*ConcurrencyTest.*" unit 300)
  set(long_filter "")
  foreach(suite ${long_suites})
    list(APPEND long_filter "*${suite}.*")
  endforeach()
  list(JOIN long_filter ":" long_filter)
  if(long_filter)
    _mirelune_discover_tests(${target} "*IntegrationTest.*-${long_filter}" integration 300)
    _mirelune_discover_tests(${target} "${long_filter}" integration 1200)
  else()
    _mirelune_discover_tests(${target} "*IntegrationTest.*" integration 300)
  endif()
  _mirelune_discover_tests(${target} "*UiTest.*" ui 300)
  _mirelune_discover_tests(${target} "*ConcurrencyTest.*" tsan 300)
endfunction()

# A plug-in (PLUGIN <output name>) is loaded by other programs, so nothing of ours may leak out of it:
# - the src/ files compile once into <name>Objects, position-independent, with PIC defined (ALSA's
#   plug-in SDK emits its version symbol only then) and every symbol hidden unless marked;
# - the MODULE <name>, named lib<output name>.so, links those objects and the PRIVATE_LINKS;
# - the tests, benchmarks and fuzz targets link the same objects, so they reach every function,
#   and the tests find the built module through MIRELUNE_PLUGIN_FROM_BIN, its path from the
#   executables' folder (the same text in every checkout).
function(_mirelune_plugin_library name output exclude sources links)
  add_library(${name}Objects OBJECT ${exclude} ${sources})
  set_target_properties(${name}Objects PROPERTIES
    POSITION_INDEPENDENT_CODE ON C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${name}Objects PRIVATE PIC)
  target_include_directories(${name}Objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name}Objects PUBLIC ${links})
  target_compile_options(${name}Objects PRIVATE ${MIRELUNE_WARNINGS} ${MIRELUNE_FUZZ_COVERAGE})

  add_library(${name} MODULE ${exclude})
  target_link_libraries(${name} PRIVATE ${name}Objects)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${output})
  if(NOT MIRELUNE_SANITIZED_TREE)
    # Sanitizer runtimes come from the loading program; elsewhere every symbol must resolve here.
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()

function(_mirelune_plugin_tests name)
  add_dependencies(${name}Tests ${name})
  file(RELATIVE_PATH module_from_bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  target_compile_definitions(${name}Tests PRIVATE MIRELUNE_PLUGIN_FROM_BIN="${module_from_bin}/$<TARGET_FILE_NAME:${name}>"
    $<$<BOOL:${MIRELUNE_SANITIZED_TREE}>:MIRELUNE_SANITIZED_TREE>)
endfunction()

# moc's step re-runs only for the headers it saw last time, so a header added to a built tree
# would never be run through moc: when the list of headers changes, its stamp goes.
function(_mirelune_rerun_moc_on_new_headers name headers)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers.txt)
  set(previous "")
  if(EXISTS ${listing})
    file(READ ${listing} previous)
  endif()
  if(NOT previous STREQUAL "${headers}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    file(WRITE ${listing} "${headers}")
  endif()
endfunction()

# _mirelune_header_includes(<header> <name> <leading var> <all var>): the library's public headers
# that <header> (<name> under include/) includes: all of them, and those it includes before any
# line other than a comment or #pragma once. A line it cannot read as either ends the leading part,
# and an include it cannot place is left out, so both lists only ever hold too little.
# Every include, the library's or not, goes to the global properties MIRELUNE_HEADER_INCLUDES_<name>
# and MIRELUNE_HEADER_LEADING_<name>, which the checks of the libraries above read.
function(_mirelune_header_includes header name leading_var all_var)
  get_filename_component(folder ${name} DIRECTORY)
  file(STRINGS ${header} lines)
  set(leading ON)
  set(lead "")
  set(all "")
  set(every "")
  set(every_leading "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      set(included ${CMAKE_MATCH_2})
      if(CMAKE_MATCH_1 STREQUAL "\"" AND folder)
        set(included ${folder}/${included})
      endif()
      list(APPEND every ${included})
      if(leading)
        list(APPEND every_leading ${included})
      endif()
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include/${included})
        list(APPEND all ${included})
        if(leading)
          list(APPEND lead ${included})
        endif()
      endif()
    elseif(line MATCHES "^[ \t]*(//|#[ \t]*pragma[ \t]+once[ \t]*$|$)"
        OR (line MATCHES "^[ \t]*/?\\*" AND (NOT line MATCHES "\\*/" OR line MATCHES "\\*/[ \t]*$")))
    else()
      set(leading OFF)
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY MIRELUNE_HEADER_INCLUDES_${name} ${every})
  set_property(GLOBAL PROPERTY MIRELUNE_HEADER_LEADING_${name} ${every_leading})
  set(${leading_var} ${lead} PARENT_SCOPE)
  set(${all_var} ${all} PARENT_SCOPE)
endfunction()

# The headers that a header check may read from a precompiled header, in sets, the costliest
# first, and the targets through which each header is found (none for the standard library's).
# Qt, QCoro and nlohmann/json are most of what a header costs to compile alone; of ours,
# base/Json.h and base/Fields.h, which most value types read first, and which bring in most of
# the standard library's containers (base/Fields.h took 4 % off the whole check).
set(_mirelune_header_check_pch_sets
  "QWidget+QCoro/QCoroTask+base/Json.h" "QWidget+base/Json.h" "QWidget"
  "QCoro/QCoroTask+base/Json.h" "QCoro/QCoroTask"
  "base/Json.h+base/Fields.h" "base/Json.h" "base/Fields.h" "functional" "string")
set(_mirelune_header_check_pch_links_QWidget Qt6::Widgets)
set(_mirelune_header_check_pch_links_QCoro/QCoroTask QCoro6::Core)
set(_mirelune_header_check_pch_links_base/Json.h Base)
set(_mirelune_header_check_pch_links_base/Fields.h Base)

# _mirelune_header_reads(<name> <var>): <name> and every header that reading it whole reads, by the
# includes recorded for the public headers; an outside header, or one not recorded yet, reads
# nothing more. Kept in MIRELUNE_HEADER_READS_<name>; a header met again while its own list is
# being made adds only itself, so an include cycle ends.
function(_mirelune_header_reads name var)
  get_property(known GLOBAL PROPERTY MIRELUNE_HEADER_READS_${name} SET)
  get_property(recorded GLOBAL PROPERTY MIRELUNE_HEADER_INCLUDES_${name} SET)
  if(known)
    get_property(reads GLOBAL PROPERTY MIRELUNE_HEADER_READS_${name})
  elseif(NOT recorded)
    set(reads ${name})
  else()
    set_property(GLOBAL PROPERTY MIRELUNE_HEADER_READS_${name} ${name})
    get_property(includes GLOBAL PROPERTY MIRELUNE_HEADER_INCLUDES_${name})
    set(reads ${name})
    foreach(included ${includes})
      _mirelune_header_reads(${included} included_reads)
      list(APPEND reads ${included_reads})
    endforeach()
    list(REMOVE_DUPLICATES reads)
    set_property(GLOBAL PROPERTY MIRELUNE_HEADER_READS_${name} ${reads})
  endif()
  set(${var} ${reads} PARENT_SCOPE)
endfunction()

# _mirelune_header_check_pch_set(<name> <var>): the index in _mirelune_header_check_pch_sets of the
# first set that the header <name> reads whole before its first own line; `none` if it reads none.
function(_mirelune_header_check_pch_set name var)
  get_property(leading GLOBAL PROPERTY MIRELUNE_HEADER_LEADING_${name})
  set(read "")
  foreach(included ${leading})
    _mirelune_header_reads(${included} included_reads)
    list(APPEND read ${included_reads})
  endforeach()
  set(index 0)
  foreach(pch_set ${_mirelune_header_check_pch_sets})
    string(REPLACE "+" ";" pch_headers "${pch_set}")
    set(all_read ON)
    foreach(pch_header ${pch_headers})
      if(NOT pch_header IN_LIST read)
        set(all_read OFF)
      endif()
    endforeach()
    if(all_read)
      set(${var} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${var} none PARENT_SCOPE)
endfunction()

# ccache caches a compile that reads a precompiled header only when told that the header's
# recorded macros and time stamps may be taken as they are; it still hashes the header itself.
function(_mirelune_cache_pch_compiles target)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# _mirelune_header_check_pch(<index> <var>): the target that precompiles set <index>, made by the
# first check that needs it and reused by the others. It defines no macro beyond what every check
# reading those headers defines too, as the compiler rejects a precompiled header otherwise.
function(_mirelune_header_check_pch index var)
  set(target mirelune_header_check_pch_${index})
  if(NOT TARGET ${target})
    list(GET _mirelune_header_check_pch_sets ${index} pch_set)
    string(REPLACE "+" ";" pch_headers "${pch_set}")
    set(source ${PROJECT_BINARY_DIR}/header_check_pch/${target}.cpp)
    mirelune_write_if_changed(${source} "")
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
    set(angled "")
    foreach(pch_header ${pch_headers})
      list(APPEND angled <${pch_header}>)
      if(_mirelune_header_check_pch_links_${pch_header})
        target_link_libraries(${target} PRIVATE ${_mirelune_header_check_pch_links_${pch_header}})
      endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE ${angled})
    target_compile_options(${target} PRIVATE ${MIRELUNE_WARNINGS})
    _mirelune_cache_pch_compiles(${target})
  endif()
  set(${var} ${target} PARENT_SCOPE)
endfunction()

# With MIRELUNE_HEADER_CHECK, every public header of the library (include/**/*.h) is compiled as
# if alone, so that none needs an include before it: the groups of MIRELUNE_UNITY would hide such a
# header. The files are only compiled, never linked, and only when asked for: the target
# header_check compiles every check, and scripts/compile-alone those of the headers a change reached.
# A header that another includes before its first declaration is checked in the same file, just
# before it: a chain A, B, C where B's leading includes reach A, and C's reach A and B. Compiled
# alone, C would have read A and B, and everything else its leading includes bring (each a checked
# header or an outside one, complete by itself), before its first own line, so A and B read
# earlier change nothing C sees; and A, first in the file, is alone. A chain costs what its last
# header costs alone: 608 files instead of 921.
# For the same reason a file may read first, from a precompiled header, headers that A reads
# before its first own line anyway (_mirelune_header_check_pch_set; ours among them are checked
# like any other): a chain holds headers of one such set, and each file then costs what its
# headers add to the set. That makes 774 files, which compiled in 14 CPU-minutes (fifteen busy
# cores) where the 608 chains without precompiled headers took 20.
function(_mirelune_header_check name code)
  if(NOT MIRELUNE_HEADER_CHECK)
    return()
  endif()
  if(NOT TARGET header_check)
    add_custom_target(header_check)
  endif()
  set(include_dir ${CMAKE_CURRENT_SOURCE_DIR}/include)
  file(GLOB_RECURSE public_headers CONFIGURE_DEPENDS ${include_dir}/*.h)
  if(NOT public_headers)
    return()
  endif()
  # The chains depend on the headers' includes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${public_headers})
  set(names "")
  foreach(header ${public_headers})
    file(RELATIVE_PATH header_name ${include_dir} ${header})
    list(APPEND names ${header_name})
    _mirelune_header_includes(${header} ${header_name} leading_${header_name} all_${header_name})
  endforeach()
  # reach_<name>: the headers read completely before <name>'s first own line.
  set(by_depth "")
  foreach(header_name ${names})
    set(reach "")
    set(queue ${leading_${header_name}})
    while(queue)
      list(POP_FRONT queue included)
      if(NOT included IN_LIST reach)
        list(APPEND reach ${included})
        list(APPEND queue ${all_${included}})
      endif()
    endwhile()
    set(reach_${header_name} ${reach})
    list(LENGTH reach depth)
    list(APPEND by_depth "${depth}|${header_name}")
    _mirelune_header_check_pch_set(${header_name} pch_${header_name})
  endforeach()
  # Shallow headers first, each on the deepest chain of its set whose last header it reaches.
  list(SORT by_depth COMPARE NATURAL)
  set(chains "")
  foreach(entry ${by_depth})
    string(REGEX REPLACE "^([0-9]+)\\|(.*)$" "\\2" header_name "${entry}")
    set(best "")
    set(best_depth -1)
    foreach(last ${chains})
      list(LENGTH reach_${last} depth)
      if(last IN_LIST reach_${header_name} AND depth GREATER best_depth
          AND pch_${last} STREQUAL pch_${header_name})
        set(best ${last})
        set(best_depth ${depth})
      endif()
    endforeach()
    if(best)
      set(chain_${header_name} ${chain_${best}} ${header_name})
      list(REMOVE_ITEM chains ${best})
    else()
      set(chain_${header_name} ${header_name})
    endif()
    list(APPEND chains ${header_name})
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_header_check)
  set(pch_sets "")
  foreach(last ${chains})
    set(content "")
    foreach(header_name ${chain_${last}})
      string(APPEND content "#include <${header_name}>\n")
    endforeach()
    string(REGEX REPLACE "\\.h$" ".cpp" check ${dir}/${last})
    mirelune_write_if_changed(${check} "${content}")
    set(pch_set ${pch_${last}})
    list(APPEND checks_${pch_set} ${check})
    if(NOT pch_set IN_LIST pch_sets)
      list(APPEND pch_sets ${pch_set})
    endif()
  endforeach()
  # One target per set, named after its index; those without one in ${name}_header_check.
  foreach(pch_set ${pch_sets})
    if(pch_set STREQUAL none)
      set(target ${name}_header_check)
    else()
      set(target ${name}_header_check_${pch_set})
    endif()
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${checks_${pch_set}})
    add_dependencies(header_check ${target})
    target_link_libraries(${target} PRIVATE ${code})
    target_compile_options(${target} PRIVATE ${MIRELUNE_WARNINGS})
    if(NOT pch_set STREQUAL none)
      _mirelune_header_check_pch(${pch_set} pch_target)
      target_precompile_headers(${target} REUSE_FROM ${pch_target})
      _mirelune_cache_pch_compiles(${target})
    endif()
  endforeach()
endfunction()

# _mirelune_testing_library(<name> <links>): <name>Testing from tests/support/, built only for the
# tests that link it, in test code's options; with no source of its own, headers only.
function(_mirelune_testing_library name links)
  set(support ${CMAKE_CURRENT_SOURCE_DIR}/tests/support)
  set(target ${name}Testing)
  file(GLOB sources CONFIGURE_DEPENDS ${support}/*.cpp ${support}/src/*.cpp)
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${support}/include)
    target_link_libraries(${target} INTERFACE ${name} ${links})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${support}/include/*.h)
  mirelune_unity_sources(${target} sources)
  add_library(${target} STATIC EXCLUDE_FROM_ALL ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${support}/include)
  target_link_libraries(${target} PUBLIC ${name} ${links})
  target_compile_options(${target} PRIVATE ${MIRELUNE_TEST_CODE_OPTIONS})
endfunction()

function(mirelune_library name)
  cmake_parse_arguments(ARG "SANITIZED_TESTS;TSAN_TESTS;SUPPRESS_OUTSIDE_LEAKS" "PLUGIN" "LINKS;PRIVATE_LINKS;TEST_LINKS;LONG_TESTS;TESTING" ${ARGN})

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h)
  list(APPEND sources ${headers})
  mirelune_unity_sources(${name} sources)
  set(exclude "")
  if(MIRELUNE_SANITIZED_TREE)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  if(ARG_PLUGIN)
    _mirelune_plugin_library(${name} ${ARG_PLUGIN} "${exclude}" "${sources}" "${ARG_LINKS};${ARG_PRIVATE_LINKS}")
    set(code ${name}Objects)
  else()
    add_library(${name} SHARED ${exclude} ${sources})
    target_include_directories(${name} PUBLIC
      $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>
      PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    target_compile_options(${name} PRIVATE ${MIRELUNE_WARNINGS} ${MIRELUNE_FUZZ_COVERAGE})
    # A library's calls of its own functions bind inside it when it is linked, so the loader looks
    # up a seventh of the symbols it would (every process of ours loads some forty of these, and
    # a test executable of a high library started in 0.35 CPU-seconds, 0.2 with this). Its data
    # stays interposable: the one copy of an inline function's static is still one.
    target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    _mirelune_rerun_moc_on_new_headers(${name} "${headers}")
    install(TARGETS ${name} LIBRARY DESTINATION lib)
    set(code ${name})
  endif()

  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/resources)
    # Copied again only when a resource changes (or one is added or removed: the glob configures
    # again), so a build with nothing to do runs no step.
    file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/*)
    set(resources_stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.stamp)
    add_custom_command(OUTPUT ${resources_stamp}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/resources ${MIRELUNE_SHARE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E touch ${resources_stamp}
      DEPENDS ${resource_files}
      COMMENT "Copying ${name} resources")
    add_custom_target(${name}_resources ALL DEPENDS ${resources_stamp})
    add_dependencies(${name} ${name}_resources)
    install(DIRECTORY resources/ DESTINATION share/mirelune/${name})
  endif()
  _mirelune_header_check(${name} ${code})
  if(DEFINED ARG_TESTING OR "TESTING" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    _mirelune_testing_library(${name} "${ARG_TESTING}")
  endif()

  # Tests may sit in rooms (tests/<room>/); support/ holds a testing library of its own.
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(FILTER test_sources EXCLUDE REGEX "/tests/(support|fixtures)/")
  set(build_tests ON)
  if(MIRELUNE_FUZZ AND NOT ARG_SANITIZED_TESTS)
    set(build_tests OFF)
  elseif(MIRELUNE_TSAN AND NOT ARG_TSAN_TESTS)
    set(build_tests OFF)
  endif()
  if(MIRELUNE_TSAN AND build_tests)
    _mirelune_keep_test_sources(test_sources "ConcurrencyTest")
  endif()
  if(test_sources AND build_tests)
    mirelune_unity_sources(${name}Tests test_sources)
    add_executable(${name}Tests ${test_sources})
    target_link_libraries(${name}Tests PRIVATE ${code} MireluneTesting ${ARG_TEST_LINKS} GTest::gmock GTest::gtest_main)
    if(ARG_SUPPRESS_OUTSIDE_LEAKS)
      target_link_libraries(${name}Tests PRIVATE MireluneLeakSuppressions)
    endif()
    target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_compile_options(${name}Tests PRIVATE ${MIRELUNE_TEST_CODE_OPTIONS})
    set_target_properties(${name}Tests PROPERTIES AUTOMOC ON)
    _mirelune_register_tests(${name}Tests "${ARG_LONG_TESTS}")
    if(ARG_PLUGIN)
      _mirelune_plugin_tests(${name})
    endif()
  endif()

  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(bench_sources AND MIRELUNE_BENCH AND NOT MIRELUNE_SANITIZED_TREE)
    mirelune_unity_sources(${name}Bench bench_sources)
    add_executable(${name}Bench ${bench_sources})
    target_link_libraries(${name}Bench PRIVATE ${code} MireluneTesting ${ARG_TEST_LINKS} MireluneBenchmarkMain)
    target_compile_options(${name}Bench PRIVATE ${MIRELUNE_WARNINGS})
  endif()

  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  if(fuzz_sources AND MIRELUNE_FUZZ)
    foreach(fuzz_source ${fuzz_sources})
      get_filename_component(stem ${fuzz_source} NAME_WE)
      set(fuzz_target ${name}Fuzz_${stem})
      add_executable(${fuzz_target} ${fuzz_source})
      target_link_libraries(${fuzz_target} PRIVATE ${code} ${ARG_TEST_LINKS})
      target_link_options(${fuzz_target} PRIVATE -fsanitize=fuzzer)
      target_compile_options(${fuzz_target} PRIVATE ${MIRELUNE_WARNINGS} ${MIRELUNE_FUZZ_COVERAGE})
      # New inputs go to the build tree; the committed seeds stay read-only.
      set(work_corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${stem})
      file(MAKE_DIRECTORY ${work_corpus})
      set(seed_corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem})
      if(NOT EXISTS ${seed_corpus})
        set(seed_corpus "")
      endif()
      # The fuzz tree is unoptimised and shares the machine, so one input gets 30 s before it counts as a hang.
      add_test(NAME ${fuzz_target} COMMAND ${fuzz_target} -max_total_time=3 -timeout=30 -rss_limit_mb=4096
        ${work_corpus} ${seed_corpus})
      set_tests_properties(${fuzz_target} PROPERTIES LABELS fuzz)
    endforeach()
  endif()
endfunction()
