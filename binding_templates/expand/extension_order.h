// Expands a module's extension list (included right after this header, inside
// an array initialiser) into its extend functions in list order.
// No include guard, by design.
#define BINDING_EXTENSION(Cls) BINDING_SYMBOL(Cls, extend),
