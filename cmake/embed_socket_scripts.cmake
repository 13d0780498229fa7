# Reads LuaSocket's Lua modules from the installed package and writes each into
# OUT_DIR/<module>.lua, which chunk-compiler then turns into the embedded
# chunks. The modules that require "socket", "ltn12" or "mime" are rewritten to
# ask for the names that the host's last searcher answers ("socket.socket",
# "socket.ltn12", "socket.mime").
#   cmake -DLUA_DIR=/usr/share/lua/5.1 -DOUT_DIR=folder -P embed_socket_scripts.cmake
set(modules ltn12 mime socket.ftp socket.headers socket.http socket.mbox socket.smtp socket.tp socket.url socket)
foreach(module IN LISTS modules)
  string(REPLACE "." "/" rel "${module}")
  set(file "${LUA_DIR}/${rel}.lua")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "LuaSocket module ${module} not found at ${file} (install lua-socket)")
  endif()
  file(READ "${file}" text)
  if(module MATCHES "^socket\\.(ftp|headers|http|smtp|tp|url)$")
    string(REPLACE "require(\"socket\")" "require(\"socket.socket\")" text "${text}")
  endif()
  if(module MATCHES "^socket\\.(http|smtp|tp)$")
    string(REPLACE "require(\"ltn12\")" "require(\"socket.ltn12\")" text "${text}")
  endif()
  if(module MATCHES "^socket\\.(http|smtp)$")
    string(REPLACE "require(\"mime\")" "require(\"socket.mime\")" text "${text}")
  endif()
  file(WRITE "${OUT_DIR}/${module}.lua.new" "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT_DIR}/${module}.lua.new" "${OUT_DIR}/${module}.lua")
  file(REMOVE "${OUT_DIR}/${module}.lua.new")
endforeach()
