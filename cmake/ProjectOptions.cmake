# One interface target carries the language level, warnings and Qt strictness for our code only.
add_library(vt_options INTERFACE)
target_compile_features(vt_options INTERFACE cxx_std_20)
target_compile_options(vt_options INTERFACE -Wall -Wextra -Werror -Wno-error=deprecated-declarations
    -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor)
target_compile_definitions(vt_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_KEYWORDS
    QT_NO_FOREACH
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER)

if(VT_SANITIZE)
    target_compile_options(vt_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(vt_options INTERFACE -fsanitize=address,undefined)
endif()
