# The browser build (emcmake, from scripts/web). The C libraries come from scripts/web's cache
# (TY_WEB_PREFIX), built from Debian's sources; the header-only ones from the host's -dev
# packages, each folder linked in alone so no host system header is ever seen.
set(TY_WEB_PREFIX "$ENV{HOME}/.cache/truckyard-web/prefix" CACHE PATH "The web libraries' install prefix")
set(TY_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TY_SITE_DIR ${CMAKE_BINARY_DIR}/site)

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

# Every object: C++ exceptions (the game catches them: content checks, the command line), and wasm
# tail calls, which coroutines need. Clang 14 miscompiles ordinary tail calls that pass a struct
# by value once tail calls are on (the callee reads a dead frame), so only coroutines keep them.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls)
add_link_options(-fexceptions -mtail-call)

function(ty_web_library target)  # [INCLUDE dir] [LINK library...]
  cmake_parse_arguments(arg "" "INCLUDE" "LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  if(arg_INCLUDE)
    set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${arg_INCLUDE})
  endif()
  if(arg_LINK)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${arg_LINK})
  endif()
endfunction()
ty_web_library(SDL2::SDL2 INCLUDE ${TY_WEB_PREFIX}/include/SDL2 LINK ${TY_WEB_PREFIX}/lib/libSDL2.a)
ty_web_library(SDL2_mixer::SDL2_mixer LINK ${TY_WEB_PREFIX}/lib/libSDL2_mixer.a SDL2::SDL2)
ty_web_library(SDL2_image::SDL2_image LINK ${TY_WEB_PREFIX}/lib/libSDL2_image.a SDL2::SDL2)
ty_web_library(glm::glm INCLUDE ${host_headers})
ty_web_library(nlohmann_json::nlohmann_json INCLUDE ${host_headers})
ty_web_library(CLI11::CLI11 INCLUDE ${host_headers})
ty_web_library(PkgConfig::STB INCLUDE ${host_headers})
ty_web_library(CURL::libcurl)      # the browser's fetch carries the transfers
ty_web_library(Threads::Threads)   # no threads: the services run on the main thread
set(BULLET_INCLUDE_DIRS ${TY_WEB_PREFIX}/include/bullet)
set(BULLET_LIBRARIES ${TY_WEB_PREFIX}/lib/libBulletDynamics.a ${TY_WEB_PREFIX}/lib/libBulletCollision.a
    ${TY_WEB_PREFIX}/lib/libLinearMath.a)

# The page's file system: the assets under /assets, the fonts under /fonts.
set(TY_FONT_DIR /fonts)
set(TY_ASSETS_BUILT_IN /assets)
add_compile_definitions(TY_ASSETS_FROM_BINDIR="assets")

# The fonts shipped are cut down to the glyphs the game can draw (the codepoints Font.cpp bakes).
set(TY_FONT_GLYPHS "U+0020-007E,U+00A0-00FF,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2022,U+2026,U+20AC,U+2190-2193,U+2605,U+2606,U+25B6,U+2713,U+2715,U+2764,U+21BB")
set(fonts ${CMAKE_BINARY_DIR}/fonts)
set(font_outputs)
foreach(face DejaVuSans DejaVuSans-Bold)
  add_custom_command(OUTPUT ${fonts}/${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
    COMMAND /usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/dejavu/${face}.ttf --unicodes=${TY_FONT_GLYPHS}
            --layout-features=kern --no-hinting --desubroutinize --output-file=${fonts}/${face}.ttf
    DEPENDS /usr/share/fonts/truetype/dejavu/${face}.ttf
    COMMENT "Cutting ${face} down to the game's glyphs" VERBATIM)
  list(APPEND font_outputs ${fonts}/${face}.ttf)
endforeach()
add_custom_target(ty_web_fonts DEPENDS ${font_outputs})

# The game linked as truckyard.js + .wasm + .data, and the rest of the site next to them.
function(ty_web_site target)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  add_dependencies(${target} ty_web_fonts)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TY_SITE_DIR}
    LINK_DEPENDS "${assets};${font_outputs};${TY_WEB_DIR}/library-funcs.txt;${TY_WEB_DIR}/page.js;${TY_WEB_DIR}/index.html;${TY_WEB_DIR}/sw.js;${TY_WEB_DIR}/manifest.webmanifest;${TY_WEB_DIR}/make_site.py")
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=4MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','NODEFS','ENV','addRunDependency','removeRunDependency']"
    # SDL's audio and timers need these; passed from a file (CMake's generators mangle '$').
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TY_WEB_DIR}/library-funcs.txt"
    "SHELL:--js-library ${TY_WEB_DIR}/page.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${fonts}@/fonts")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND /usr/bin/python3 ${TY_WEB_DIR}/make_site.py ${TY_WEB_DIR} ${TY_SITE_DIR} ${CMAKE_SOURCE_DIR}/packaging/truckyard.svg
    COMMENT "Writing the site's page, manifest, service worker and icons" VERBATIM)
endfunction()
