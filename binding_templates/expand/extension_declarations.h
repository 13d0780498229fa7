// Expands a module's extension list (included right after this header) into
// the declarations of its extend functions. No include guard, by design.
#define BINDING_EXTENSION(Cls) void BINDING_SYMBOL(Cls, extend)(lua_State * L);
