# Builds the Debian package from the build folder BUILD_DIR into OUT_DIR and
# checks it: its file list, its dependencies, its menu entries, and that the
# packaged tools open the packaged database.
#   cmake -DBUILD_DIR=... -DOUT_DIR=... -P checkpackage.cmake
cmake_minimum_required(VERSION 3.21)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
run(cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR})
file(GLOB debs ${OUT_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT_DIR}, found: ${debs}")
endif()
message(STATUS "package: ${debs}")

run(dpkg-deb -c ${debs})
set(files "${out}")
foreach(program Vanteo drawsetup qxconv makedb makedemo drawsim drawlog checkin)
  expect("${files}" "-rwx[^\n]* \\./usr/lib/vanteo/${program}\n" "program")
endforeach()
expect("${files}" "-rw-r--r--[^\n]* \\./usr/share/vanteo/dat/dzxcb\\.mdb\n" "database")
foreach(doc guide\\.html copyright)
  expect("${files}" "-rw-r--r--[^\n]* \\./usr/share/doc/vanteo/${doc}\n" "documentation")
endforeach()
foreach(link vanteo=Vanteo vanteo-setup=drawsetup vanteo-qxconv=qxconv vanteo-makedb=makedb
             vanteo-makedemo=makedemo vanteo-drawsim=drawsim vanteo-drawlog=drawlog
             vanteo-checkin=checkin)
  string(REPLACE "=" ";" link "${link}")
  list(GET link 0 command)
  list(GET link 1 target)
  expect("${files}" "\\./usr/bin/${command} -> \\.\\./lib/vanteo/${target}\n" "command")
endforeach()
foreach(entry vanteo vanteo-setup vanteo-qxconv)
  expect("${files}" "\\./usr/share/applications/${entry}\\.desktop\n" "menu entry")
  expect("${files}" "\\./usr/share/icons/hicolor/scalable/apps/${entry}\\.svg\n" "icon")
endforeach()
foreach(stray tst_ bench_ \\.a\n /include/ /tests/)
  if(files MATCHES "${stray}")
    message(FATAL_ERROR "the package holds build leftovers (${stray}):\n${files}")
  endif()
endforeach()

run(dpkg-deb -f ${debs} Package Version Architecture Depends)
set(control "${out}")
message(STATUS "${control}")
expect("${control}" "Package: vanteo\n" "name")
foreach(dep libqt6widgets6 libqt6multimedia6 libsqlcipher0 "libmagick\\+\\+-6\\.q16-[0-9]+"
            qt6-qpa-plugins qt6-translations-l10n libmagickcore-6\\.q16-6-extra
            gstreamer1\\.0-plugins-base gstreamer1\\.0-plugins-good gstreamer1\\.0-libav
            fonts-noto-cjk)
  expect("${control}" "[ ,]${dep}[ ,(\n]" "dependency")
endforeach()

# What the package lays down works: the menu entries are valid and the
# packaged tool opens the packaged database with the default key.
set(root ${OUT_DIR}/root)
run(dpkg-deb -x ${debs} ${root})
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  foreach(entry vanteo vanteo-setup vanteo-qxconv)
    run(${VALIDATE} ${root}/usr/share/applications/${entry}.desktop)
  endforeach()
endif()
file(MAKE_DIRECTORY ${OUT_DIR}/home/dat)
file(COPY ${root}/usr/share/vanteo/dat/dzxcb.mdb DESTINATION ${OUT_DIR}/home/dat)
run(${CMAKE_COMMAND} -E env --unset=VANTEO_DB_KEY ${root}/usr/bin/vanteo-drawsim ${OUT_DIR}/home 0)
run(${CMAKE_COMMAND} -E env --unset=VANTEO_DB_KEY ${root}/usr/bin/vanteo-drawlog verify ${OUT_DIR}/home)
expect("${out}" "^ok 0 0+\n$" "the draw log of the packaged database")
# The guide is the Chinese guide, and the copyright file is machine-readable.
file(READ ${root}/usr/share/doc/vanteo/guide.html guide)
expect("${guide}" "<html lang=\"zh-CN\">" "the guide")
expect("${guide}" "vanteo-drawlog verify" "the guide")
file(READ ${root}/usr/share/doc/vanteo/copyright copyright)
expect("${copyright}" "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n"
       "the copyright file")
expect("${copyright}" "\nLicense: " "the copyright file")
file(REMOVE_RECURSE ${OUT_DIR})
message(STATUS "package checked")
