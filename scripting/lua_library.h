// The Lua 5.4 library of the host, opened when the first script runs and
// reached through a table of the few functions the binding calls. The
// program does not link it: a run without a script loads no Lua. lua.hpp
// gives the types and constants only; the macros of the Lua manual that
// the binding uses (lua_pcall, lua_tostring, lua_pop, ...) are written here
// as calls through the table.
#pragma once

#include <lua.hpp>
#include <string>

#include "platform/shared_library.h"

namespace orvane {

// The library's file, as the dynamic loader finds it (liblua5.4-0 on Debian).
inline constexpr const char* kLuaLibraryName = "liblua5.4.so.0";

struct LuaLibrary {
  // Opens the library (the file named, kLuaLibraryName but in tests) and
  // fills the table; false, with the reason, when the library or one of
  // the functions is missing. True at once when open.
  bool Open(std::string& error, const char* file = kLuaLibraryName);

  lua_State* (*newstate)() = nullptr;
  void (*close)(lua_State*) = nullptr;
  void (*openlibs)(lua_State*) = nullptr;
  int (*loadfilex)(lua_State*, const char*, const char*) = nullptr;
  int (*loadbufferx)(lua_State*, const char*, size_t, const char*, const char*) = nullptr;
  int (*pcallk)(lua_State*, int, int, int, lua_KContext, lua_KFunction) = nullptr;
  int (*gettop)(lua_State*) = nullptr;
  void (*settop)(lua_State*, int) = nullptr;
  void (*pushvalue)(lua_State*, int) = nullptr;
  void (*rotate)(lua_State*, int, int) = nullptr;
  int (*type)(lua_State*, int) = nullptr;
  const char* (*type_name)(lua_State*, int) = nullptr;
  lua_Number (*tonumberx)(lua_State*, int, int*) = nullptr;
  lua_Integer (*tointegerx)(lua_State*, int, int*) = nullptr;
  int (*toboolean)(lua_State*, int) = nullptr;
  const char* (*tolstring)(lua_State*, int, size_t*) = nullptr;
  void* (*touserdata)(lua_State*, int) = nullptr;
  lua_Unsigned (*rawlen)(lua_State*, int) = nullptr;
  void (*pushnil)(lua_State*) = nullptr;
  void (*pushnumber)(lua_State*, lua_Number) = nullptr;
  void (*pushinteger)(lua_State*, lua_Integer) = nullptr;
  const char* (*pushlstring)(lua_State*, const char*, size_t) = nullptr;
  const char* (*pushstring)(lua_State*, const char*) = nullptr;
  void (*pushcclosure)(lua_State*, lua_CFunction, int) = nullptr;
  void (*pushboolean)(lua_State*, int) = nullptr;
  void (*pushlightuserdata)(lua_State*, void*) = nullptr;
  int (*getglobal)(lua_State*, const char*) = nullptr;
  int (*getfield)(lua_State*, int, const char*) = nullptr;
  int (*rawgeti)(lua_State*, int, lua_Integer) = nullptr;
  void (*createtable)(lua_State*, int, int) = nullptr;
  int (*setmetatable)(lua_State*, int) = nullptr;
  void (*setglobal)(lua_State*, const char*) = nullptr;
  void (*setfield)(lua_State*, int, const char*) = nullptr;
  void (*rawseti)(lua_State*, int, lua_Integer) = nullptr;
  int (*error)(lua_State*) = nullptr;
  int (*next)(lua_State*, int) = nullptr;
  void (*concat)(lua_State*, int) = nullptr;
  void (*sethook)(lua_State*, lua_Hook, int, int) = nullptr;
  int (*ref)(lua_State*, int) = nullptr;
  void (*unref)(lua_State*, int, int) = nullptr;
  void (*where)(lua_State*, int) = nullptr;
  const char* (*tolstring_meta)(lua_State*, int, size_t*) = nullptr;  // luaL_tolstring

  // The manual's macros.
  int pcall(lua_State* L, int nargs, int nresults, int handler) const {
    return pcallk(L, nargs, nresults, handler, 0, nullptr);
  }
  const char* tostring(lua_State* L, int index) const { return tolstring(L, index, nullptr); }
  void pop(lua_State* L, int n) const { settop(L, -n - 1); }
  void newtable(lua_State* L) const { createtable(L, 0, 0); }
  void pushcfunction(lua_State* L, lua_CFunction f) const { pushcclosure(L, f, 0); }
  void insert(lua_State* L, int index) const { rotate(L, index, 1); }
  void remove(lua_State* L, int index) const {
    rotate(L, index, -1);
    pop(L, 1);
  }
  bool isnoneornil(lua_State* L, int index) const { return type(L, index) <= LUA_TNIL; }
  // Text only: Lua's loader of precompiled chunks takes no care of a chunk
  // made wrong, so a script is always source.
  int loadfile(lua_State* L, const char* file) const { return loadfilex(L, file, "t"); }
  int loadbuffer(lua_State* L, const std::string& text, const char* name) const {
    return loadbufferx(L, text.data(), text.size(), name, "t");
  }

 private:
  SharedLibrary library_;
};

}  // namespace orvane
