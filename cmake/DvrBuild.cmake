# Compiler settings, sanitizers, ccache and the helpers every folder uses.

option(DVR_PCH "Precompile the umbrella headers once and reuse them (dvr_use_pch)" ON)

find_program(DVR_CCACHE ccache)
if(DVR_CCACHE)
  # Paths below the source folder are keyed relative to it and the working
  # folder is not hashed, so that a build of the same sources in another
  # folder can be served. That alone serves only compilations that name no
  # absolute path in their sources: unity batches and precompiled headers
  # do, which is why the building scripts work at one stable path
  # (scripts/common.sh). ccache caches compilations that use a precompiled
  # header only when told that the header's macros and time stamps may be
  # trusted.
  # Every compilation that uses the precompiled headers hashes them, some
  # hundred megabytes: ccache's inode cache keeps each file's hash by inode,
  # size and times, so the set is read once a build, not once a
  # compilation (about 0.4 s of each, cold or warm).
  set(dvr_ccache_env CCACHE_INODECACHE=1)
  set(dvr_ccache ${CMAKE_COMMAND} -E env ${dvr_ccache_env} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1)
  set(CMAKE_C_COMPILER_LAUNCHER ${dvr_ccache} ${DVR_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${dvr_ccache} CCACHE_SLOPPINESS=pch_defines,time_macros ${DVR_CCACHE})
  # The precompiled headers' own compilation: keyed by absolute paths
  # (platform/testing/CMakeLists.txt says why).
  set(dvr_pch_ccache ${CMAKE_COMMAND} -E env ${dvr_ccache_env} CCACHE_SLOPPINESS=pch_defines,time_macros ${DVR_CCACHE})
endif()

# The linker: mold where installed (scripts/setup installs it). The
# sanitizer builds link some hundred large binaries with debug information;
# mold links each in a fraction of the time ld.bfd takes. DVR_LINKER names
# another (lld, bfd, gold), or "default" for the compiler's own choice.
set(DVR_LINKER "" CACHE STRING "Linker given to -fuse-ld (empty: mold when installed)")
set(dvr_linker "${DVR_LINKER}")
if(NOT dvr_linker)
  find_program(DVR_MOLD mold)
  if(DVR_MOLD)
    set(dvr_linker mold)
  endif()
endif()
if(dvr_linker AND NOT dvr_linker STREQUAL "default")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=${dvr_linker} DVR_HAS_LINKER_${dvr_linker})
  if(DVR_HAS_LINKER_${dvr_linker})
    add_link_options(-fuse-ld=${dvr_linker})
    # mold 1.10 can start the read-only-after-relocation range a few bytes
    # into the page before the writable segment, a page no segment maps:
    # the loader's protect then fails and the program does not start
    # ("cannot apply additional memory protection after relocation").
    # Segments that each start on a page of their own keep it mapped.
    if(dvr_linker STREQUAL "mold")
      add_link_options(-Wl,-z,separate-loadable-segments)
    endif()
  endif()
endif()

# DVR_DEBUG_LINES: line tables only (-g1) in Debug builds. A sanitizer's
# report still names file and line of every frame, and the compiler and the
# linker have far less to write; CI's sanitizer builds use it.
option(DVR_DEBUG_LINES "Debug builds keep line tables only (-g1)" OFF)
if(DVR_DEBUG_LINES)
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
endif()

# DVR_DEBUG_OPTIMIZE: the optimisation flag of a Debug build (empty: none,
# -O0). CI's sanitizer stages use -O1: unoptimised, every local variable
# lives in memory and every small inline function is a call, and the
# sanitizers check each such access and call. The page tests under
# ThreadSanitizer spend a quarter to a third less processor time at -O1,
# for an eighth more compile time. The sanitizers' own guides suggest -O1:
# it keeps the checks; only reads whose value nothing uses may vanish.
set(DVR_DEBUG_OPTIMIZE "" CACHE STRING "Optimisation flag of Debug builds (empty: -O0)")
if(DVR_DEBUG_OPTIMIZE)
  string(APPEND CMAKE_C_FLAGS_DEBUG " ${DVR_DEBUG_OPTIMIZE}")
  string(APPEND CMAKE_CXX_FLAGS_DEBUG " ${DVR_DEBUG_OPTIMIZE}")
endif()

add_compile_options(-Wall -Wextra)
if(DVR_WERROR)
  add_compile_options(-Werror)
endif()

if(DVR_SANITIZE AND DVR_TSAN)
  message(FATAL_ERROR "DVR_SANITIZE and DVR_TSAN exclude each other")
endif()
if(DVR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(DVR_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

if(DVR_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# dvr_use_pch(<target>): the target's sources are compiled with the one
# shared set of precompiled headers, the umbrella headers platform/win32.h
# and platform/mfc.h (made once per build by dvr_umbrella_check in
# platform/testing). Each of a program's translation units would otherwise
# parse them, some hundred thousand lines, again. dvr_library and dvr_test
# call it for every target that uses the MFC-style classes, once the set
# exists (the platform's own targets come before it and include only what
# they need).
function(dvr_use_pch name)
  if(DVR_PCH AND TARGET dvr_umbrella_check)
    target_precompile_headers(${name} REUSE_FROM dvr_umbrella_check)
  endif()
endfunction()

# DVR_TEST_OPTIMIZE: the optimisation flag of the test binaries' own
# sources (-O1, say), where it differs from the build type's. The programs
# and libraries under test keep the build's level (a release build stays the
# build users run); the test bodies, most of a release build's compile time,
# are compiled once and run once, so optimising them hard buys nothing. GCC
# takes a precompiled header only into translation units compiled at its
# optimisation level, so the tests reuse a set of their own
# (dvr_umbrella_check_tests in platform/testing).
set(DVR_TEST_OPTIMIZE "" CACHE STRING "Optimisation flag of the test sources (empty: the build type's)")
function(dvr_use_test_pch name)
  if(DVR_PCH AND TARGET dvr_umbrella_check_tests)
    target_precompile_headers(${name} REUSE_FROM dvr_umbrella_check_tests)
  else()
    dvr_use_pch(${name})
  endif()
endfunction()

# DVR_UNITY: each target's sources are compiled together, a few files to
# one translation unit (a unity build). Every source file parses the
# umbrella headers (and a test file GoogleTest too), some hundred thousand
# lines, and emits its own copy of every inline function it uses; a batch
# does that once. CI's builds from scratch use it; while editing one file it
# makes each rebuild recompile the file's batch, so it is off by default.
# Sources that cannot share a translation unit are listed, with the reason,
# in cmake/unity_alone.cmake.
option(DVR_UNITY "Compile each target's sources in batches (unity build)" OFF)
set(DVR_UNITY_BATCH 8 CACHE STRING "Sources per translation unit of a unity build")
# The test binaries' batches are larger where no sanitizer instruments
# them. Without one, much of a test batch's compile time is parsing, and
# emitting the same GoogleTest, GoogleMock and platform templates and inline
# functions again in every batch that uses them: the release build's test
# objects took 539 processor seconds at 16 files a batch against 665-738 at
# 8. Under the sanitizers larger batches bought nothing (AddressSanitizer:
# 1,008 against 959-1,026) or cost more (ThreadSanitizer: 555 against 441).
if(DVR_SANITIZE OR DVR_TSAN)
  set(dvr_unity_test_batch ${DVR_UNITY_BATCH})
else()
  set(dvr_unity_test_batch 16)
endif()
set(DVR_UNITY_TEST_BATCH ${dvr_unity_test_batch} CACHE STRING "Sources per translation unit of a test binary in a unity build")
include(unity_alone)
if(DVR_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${DVR_UNITY_BATCH})
  # A file moved or renamed would otherwise silently join a batch again.
  foreach(path IN LISTS DVR_UNITY_ALONE)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "cmake/unity_alone.cmake lists ${path}, which does not exist (moved or renamed?)")
    endif()
  endforeach()
  # Once every folder has made its targets.
  cmake_language(DEFER CALL dvr_unity_alone_below "${PROJECT_SOURCE_DIR}")
endif()
# dvr_unity(<target>): kept for targets that asked for it by name; with
# DVR_UNITY every target is a unity build anyway.
function(dvr_unity name)
endfunction()
function(dvr_unity_alone_below dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      dvr_unity_alone(${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    dvr_unity_alone_below(${folder})
  endforeach()
endfunction()
function(dvr_unity_alone name)
  get_target_property(sources ${name} SOURCES)
  get_target_property(folder ${name} SOURCE_DIR)
  if(NOT sources)
    return()
  endif()
  # A fuzz target compiles the parsers it drives itself and links their
  # library too; a library batch holding a parser would bring a second copy.
  get_property(fuzzed GLOBAL PROPERTY DVR_FUZZED_SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${folder})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${absolute})
    if(path IN_LIST DVR_UNITY_ALONE OR path IN_LIST fuzzed)
      set_source_files_properties(${absolute} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# dvr_test(<name> LABEL <deliverable> SOURCES <files...> LIBS <targets...>
#          [LOCK <resource>] [PROPERTIES <ctest properties of every suite...>])
# One GoogleTest binary per folder; each case runs in its own temporary
# system root (see platform/testing).
function(dvr_test name)
  if(NOT DVR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "LABEL;LOCK" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} dvr_test_main GTest::gtest GTest::gmock)
  if("dvr_platform_mfc" IN_LIST T_LIBS)
    # The shared set is compiled as position-independent library code; GCC
    # takes it only into translation units compiled the same way.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIC)
    dvr_use_test_pch(${name})
  endif()
  # LOCK: a resource the binary's tests share (a file in their program
  # folder, say), so ctest runs them one at a time.
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  dvr_test_suites(${name} LABEL ${T_LABEL} PROPERTIES ${lock} ${T_PROPERTIES})
  set_property(GLOBAL APPEND PROPERTY DVR_TEST_LABELS ${T_LABEL})
  set_property(GLOBAL APPEND PROPERTY DVR_TESTS_OF_${T_LABEL} ${name})
endfunction()

# dvr_test_suites(<target> LABEL <label> [PROPERTIES <ctest properties...>])
# One ctest test per GoogleTest suite of the binary, running the suite's
# cases in one process, listed when ctest runs (cmake/dvr_add_suites.cmake).
# Starting a sanitizer-built test binary costs about a processor second
# (loading and relocating the platform library, the sanitizer's set-up, the
# leak check at exit), more than most cases take; a process per case spent
# more of CI's time starting programs than testing. Every case still runs in
# its own system root (platform/testing/test_main.cpp), and a crash fails
# its suite.
function(dvr_test_suites name)
  cmake_parse_arguments(S "" "LABEL" "PROPERTIES" ${ARGN})
  # Every test binary comes here, also those a folder makes by hand.
  if(DVR_TEST_OPTIMIZE)
    target_compile_options(${name} PRIVATE ${DVR_TEST_OPTIMIZE})
  endif()
  if(DVR_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${DVR_UNITY_TEST_BATCH})
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(include_file ${base}_suites_include.cmake)
  set(suites_file ${base}_suites.cmake)
  set(script ${PROJECT_SOURCE_DIR}/cmake/dvr_add_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  if(NOT EXISTS [==[${suites_file}]==] OR
     NOT [==[${suites_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR
     NOT [==[${suites_file}]==] IS_NEWER_THAN [==[${script}]==])
    set(EXECUTABLE [==[$<TARGET_FILE:${name}>]==])
    set(WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(SUITES_FILE [==[${suites_file}]==])
    set(LABEL [==[${S_LABEL}]==])
    set(EXTRA_PROPERTIES [==[${S_PROPERTIES}]==])
    # Listing is one start of the binary; on a loaded machine that can
    # take many seconds.
    set(DISCOVERY_TIMEOUT 120)
    include([==[${script}]==])
  endif()
  include([==[${suites_file}]==])
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Called once after every folder: one target per label, tests_<label>,
# builds that label's test binaries (and, through their dependencies, the
# libraries they load), so a build can run one label's tests without
# building the whole tree.
function(dvr_finish_tests)
  get_property(labels GLOBAL PROPERTY DVR_TEST_LABELS)
  if(NOT labels)
    return()
  endif()
  list(REMOVE_DUPLICATES labels)
  foreach(label IN LISTS labels)
    get_property(binaries GLOBAL PROPERTY DVR_TESTS_OF_${label})
    add_custom_target(tests_${label})
    add_dependencies(tests_${label} ${binaries})
  endforeach()
endfunction()

# dvr_fuzz(<name> LABEL <label> SOURCES <files...> LIBS <targets...> [SEEDS <files...>])
# A libFuzzer target of the sanitizer build, run by CTest for a bounded time
# (cmake/run_fuzz_target.sh): first the crash inputs kept in the folder's
# fuzz/regressions/<name>/, then fuzzing from the SEEDS files and the seeds
# the target writes itself. The build's compiler instruments only
# comparisons for the fuzzer (-fsanitize-coverage=trace-cmp), so the
# parsers a target exercises are listed in its SOURCES. Skipped where
# clang's libFuzzer library is missing.
if(DVR_SANITIZE AND DVR_BUILD_TESTS)
  execute_process(COMMAND clang++ --print-runtime-dir OUTPUT_VARIABLE dvr_clang_runtime
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  find_file(DVR_LIBFUZZER libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a PATHS "${dvr_clang_runtime}" NO_DEFAULT_PATH)
  if(NOT DVR_LIBFUZZER)
    message(STATUS "libFuzzer not found: the fuzz targets are not built")
  endif()
endif()
function(dvr_fuzz name)
  if(NOT DVR_BUILD_TESTS OR NOT DVR_SANITIZE OR NOT DVR_LIBFUZZER)
    return()
  endif()
  cmake_parse_arguments(F "" "LABEL" "SOURCES;LIBS;SEEDS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  foreach(source IN LISTS F_SOURCES)
    get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${absolute})
    set_property(GLOBAL APPEND PROPERTY DVR_FUZZED_SOURCES ${path})
  endforeach()
  target_compile_options(${name} PRIVATE -fsanitize-coverage=trace-cmp)
  target_link_libraries(${name} PRIVATE ${F_LIBS} ${DVR_LIBFUZZER})
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/run_fuzz_target.sh $<TARGET_FILE:${name}>
            ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions/${name} ${F_SEEDS})
  set_tests_properties(${name} PROPERTIES LABELS ${F_LABEL} TIMEOUT 600)
endfunction()

# dvr_library(<name> SOURCES <files...> [DEPS <targets...>])
# A static library of the suite, reachable by includes rooted at the
# repository top ("platform/base/wintypes.h").
#
# A platform facility (dvr_platform_<facility>, not a *_testing helper) is
# different: the platform keeps process-wide state (handles, windows and
# their queues, the clock, the profile cache), so the whole platform is ONE
# shared library, dvr_platform, that programs, libraries loaded at run time
# (Quorvel) and tests all share. A facility's name is an interface target
# over that library; its sources go to <name>_objects and what users of the
# facility need to compile (includes, options, outside packages) to
# <name>_usage. Adjust a facility's build through those two targets.
function(dvr_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT name MATCHES "^dvr_platform_[a-z0-9]+$" OR name MATCHES "_testing$")
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    if("dvr_platform_mfc" IN_LIST L_DEPS)
      dvr_use_pch(${name})
    endif()
    return()
  endif()
  set(usage_deps)
  foreach(dep IN LISTS L_DEPS)
    if(dep MATCHES "^dvr_platform_[a-z0-9]+$" AND NOT dep MATCHES "_testing$")
      list(APPEND usage_deps ${dep}_usage)
    else()
      list(APPEND usage_deps ${dep})
    endif()
  endforeach()
  add_library(${name}_usage INTERFACE)
  target_include_directories(${name}_usage INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_usage INTERFACE ${usage_deps})
  add_library(${name}_objects OBJECT ${L_SOURCES})
  target_link_libraries(${name}_objects PUBLIC ${name}_usage)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${name}_usage dvr_platform)
  set_property(GLOBAL APPEND PROPERTY DVR_PLATFORM_FACILITIES ${name})
endfunction()

# Called once after every folder: makes the one platform library from the
# facilities the folders declared.
function(dvr_finish_platform)
  get_property(facilities GLOBAL PROPERTY DVR_PLATFORM_FACILITIES)
  add_library(dvr_platform SHARED)
  set_target_properties(dvr_platform PROPERTIES OUTPUT_NAME DvrPlatform)
  foreach(facility IN LISTS facilities)
    target_link_libraries(dvr_platform PRIVATE ${facility}_objects)
    target_link_libraries(dvr_platform PUBLIC ${facility}_usage)
  endforeach()
endfunction()

# dvr_module(<target> NAME <FileName> SOURCES <files...> [DEPS <targets...>]
#            [OMIT <exported names...>])
# A library that the programs load by name at run time (LoadLibrary): a
# shared object <FileName>.so, placed beside the programs and tests that
# load it with dvr_module_beside. OMIT builds a variant that lacks those
# exported names (they stay in the code, hidden from the dynamic symbol
# table), for tests of a library that is refused.
function(dvr_module target)
  cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;OMIT" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME ${M_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${M_DEPS})
  if(M_OMIT)
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    list(JOIN M_OMIT "; " hidden)
    file(WRITE ${map} "{ global: *; local: ${hidden}; };\n")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()

# dvr_module_beside(<executable target> <module targets...>)
# Keeps a copy of each module beside the executable (its program folder),
# refreshed whenever the module changes.
function(dvr_module_beside target)
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(module IN LISTS ARGN)
    set(copy ${target}_has_${module})
    add_custom_target(${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${module}>
              $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_NAME:${module}>
      DEPENDS ${module} VERBATIM)
    add_dependencies(${target} ${copy})
  endforeach()
endfunction()
