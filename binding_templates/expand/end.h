// Ends an expansion of a module's class list. No include guard, by design.
#undef BINDING_CLASS
#undef BINDING_CLASS_BY_NAME
#undef BINDING_OWNED_CLASS
#undef BINDING_CLASS_AS
#undef BINDING_MODULE_CLASS
#undef BINDING_TYPE
#undef BINDING_EXTENSION
