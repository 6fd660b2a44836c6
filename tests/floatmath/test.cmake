# The programs that play the physics take no float math from the C library.
# The game's one exception: the mouse wheel's zoom step (powf), in the
# desktop's input, which moves the view only.
if(NOT SPANWRIGHT_WEB)
  add_test(NAME floatmath.ProgramsCallNoCLibraryTrig
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/no_c_library_trig.sh
            $<TARGET_FILE:spanwright-sim> $<TARGET_FILE:spanwright>:powf)
  set_tests_properties(floatmath.ProgramsCallNoCLibraryTrig PROPERTIES LABELS floatmath)
endif()
