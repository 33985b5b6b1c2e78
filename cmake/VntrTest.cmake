# vntr_test_program(<name> SOURCES <files...> LIBS <libs...>)
# A GoogleTest executable that a test of its own runs (add_test), with the manifest the programs carry.
function(vntr_test_program name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  # A test runs with the code page the programs declare; one that links the directory's resources has the
  # manifest from there.
  if(WIN32 AND NOT vntr_directory_resources IN_LIST T_LIBS)
    target_link_libraries(${name} PRIVATE vntr_utf8_manifest)
  endif()
endfunction()

# vntr_test(<name> SOURCES <files...> LIBS <libs...> [GUI] [LOCK <resource>] [TIMEOUT <s>]
#           [PROPERTIES <ctest properties...>])
# One GoogleTest executable; its cases become ctest tests. Under the cross build ctest
# runs them through Wine (CMAKE_CROSSCOMPILING_EMULATOR). Tests that share something outside
# the process (the registry, a file) lock it; GUI tests need a display and run one at a time.
function(vntr_test name)
  cmake_parse_arguments(T "GUI" "LOCK;TIMEOUT" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  vntr_test_program(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${T_TIMEOUT} ${T_PROPERTIES})
  if(T_GUI)
    # Windows shown by a parallel test take the activation, and with it the focus these tests rely on,
    # so window tests run one at a time (which also covers the clipboard and registry they share).
    # One lock only: a property of two lock names loses the second on its way through test discovery,
    # and a window test would then run beside the others.
    list(APPEND props LABELS gui)
    set(T_LOCK desktop)
  endif()
  if(T_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>
    PROPERTIES ${props})
endfunction()
