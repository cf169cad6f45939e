/*
 * Opens the Lua library at run time and fills the table of function pointers through which scripts
 * are run. The table counts as ready only when every lookup succeeded, and newstate doubles as the
 * mark of that.
 */
#include "scripting/lua_library.h"

namespace orvane {

bool LuaLibrary::Open(std::string& error, const char* file) {
  // Once the table is full, file is not looked at again.
  if (library_.is_open() && newstate != nullptr) return true;
  if (!library_.Open({file})) {
    error = library_.error() + " (Debian's package liblua5.4-0 has it)";
    return false;
  }
  SharedLibrary& l = library_;
  // The chain stops at the first name not found, leaving the pointers after it unset. this->error
  // is the table's lua_error; plain error is the parameter for the reason.
  const bool all =
      l.Get("luaL_newstate", newstate) && l.Get("lua_close", close) &&
      l.Get("luaL_openlibs", openlibs) && l.Get("luaL_loadfilex", loadfilex) &&
      l.Get("luaL_loadbufferx", loadbufferx) && l.Get("lua_pcallk", pcallk) &&
      l.Get("lua_gettop", gettop) && l.Get("lua_settop", settop) &&
      l.Get("lua_pushvalue", pushvalue) && l.Get("lua_rotate", rotate) && l.Get("lua_type", type) &&
      l.Get("lua_typename", type_name) && l.Get("lua_tonumberx", tonumberx) &&
      l.Get("lua_tointegerx", tointegerx) && l.Get("lua_toboolean", toboolean) &&
      l.Get("lua_tolstring", tolstring) && l.Get("lua_touserdata", touserdata) &&
      l.Get("lua_rawlen", rawlen) && l.Get("lua_pushnil", pushnil) &&
      l.Get("lua_pushnumber", pushnumber) && l.Get("lua_pushinteger", pushinteger) &&
      l.Get("lua_pushlstring", pushlstring) && l.Get("lua_pushstring", pushstring) &&
      l.Get("lua_pushcclosure", pushcclosure) && l.Get("lua_pushboolean", pushboolean) &&
      l.Get("lua_pushlightuserdata", pushlightuserdata) && l.Get("lua_getglobal", getglobal) &&
      l.Get("lua_getfield", getfield) && l.Get("lua_rawgeti", rawgeti) &&
      l.Get("lua_createtable", createtable) && l.Get("lua_setmetatable", setmetatable) &&
      l.Get("lua_setglobal", setglobal) && l.Get("lua_setfield", setfield) &&
      l.Get("lua_rawseti", rawseti) && l.Get("lua_error", this->error) && l.Get("lua_next", next) &&
      l.Get("lua_concat", concat) && l.Get("lua_sethook", sethook) && l.Get("luaL_ref", ref) &&
      l.Get("luaL_unref", unref) && l.Get("luaL_where", where) &&
      l.Get("luaL_tolstring", tolstring_meta);
  if (!all) {
    error = library_.error();
    // newstate is looked up first and so is usually set even when a later name is missing. Left
    // set, it would make the next Open report success with null pointers in the table.
    newstate = nullptr;
    return false;
  }
  return true;
}

}  // namespace orvane
