# SPDX-License-Identifier: MIT
# Applied to every target of the project through tg_project_options().
add_library(tg_options INTERFACE)
if(TG_WARNINGS OR TG_WERROR)
    target_compile_options(tg_options INTERFACE
        $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wnon-virtual-dtor>
        $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endif()
# Q_SIGNALS/Q_SLOTS/Q_EMIT only: the lowercase keywords collide with other
# libraries' names, and without them the compiler sees any that slip back in.
target_compile_definitions(tg_options INTERFACE
    QT_NO_KEYWORDS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_URL_CAST_FROM_STRING)
if(TG_WERROR)
    target_compile_options(tg_options INTERFACE
        $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror>)
endif()
if(TG_SANITIZE)
    target_compile_options(tg_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(tg_options INTERFACE -fsanitize=address,undefined)
endif()

function(tg_project_options target)
    target_link_libraries(${target} PRIVATE tg_options)
    set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${TG_FORMS_DIR})
endfunction()
