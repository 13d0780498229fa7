// The declarative binding scheme. Every generated binding follows one of five
// shapes (member, overloaded member, static, overloaded static, constructor);
// these templates implement each shape once: taking self (type-checked and
// alive), counting arguments, trying the forms in order, reading every
// parameter with the reader of its type, pushing the result with the pusher of
// its type and raising the exact count and conversion messages.
//
// A binding is declared with one of the macros at the end of this file and
// keeps its name (lua_cc_<Class>_<method>) as its symbol. A form is a member
// pointer, a static function or a free function whose first parameter is self
// (for defaults and irregular calls), wrapped as binding::F<...>. Overloaded
// engine members are named with binding::sig<Signature>(&Class::member).
#pragma once
#include <lua.hpp>

#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Ref.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/conversions/ObjectConversions.h"
#include "script_runtime/conversions/ValueConversions.h"

#include "binding_templates/LuaName.h"

namespace cc {
class Value;
}

namespace binding {

enum class Kind { Member, MemberOverloaded, Static, StaticOverloaded, Constructor, Manual };
// The kind's name in listings of the registry: "member", "member-overloaded",
// "static", "static-overloaded", "constructor" or "manual".
const char* kindName(Kind kind);

// ---------------------------------------------------------------------------
// Readers by parameter type. Arg<T>::read fills a holder; Arg<T>::pass hands
// the engine the value the holder keeps alive for the duration of the call.
// ---------------------------------------------------------------------------

template <class T, class Enable = void>
struct Arg;

template <>
struct Arg<bool> {
    using Holder = bool;
    static bool read(lua_State* L, int i, bool& out) { return luaconv_read_bool(L, i, &out); }
    static bool pass(bool v) { return v; }
};

// int and enumerations (the enumeration receives the integer cast to it).
template <class T>
struct Arg<T, std::enable_if_t<std::is_enum<T>::value || std::is_same<T, int>::value>> {
    using Holder = int;
    static bool read(lua_State* L, int i, int& out) { return luaconv_read_int32(L, i, &out); }
    static T pass(int v) { return static_cast<T>(v); }
};

template <>
struct Arg<unsigned int> {
    using Holder = unsigned int;
    static bool read(lua_State* L, int i, unsigned int& out) { return luaconv_read_uint32(L, i, &out); }
    static unsigned int pass(unsigned int v) { return v; }
};

template <>
struct Arg<unsigned short> {
    using Holder = unsigned short;
    static bool read(lua_State* L, int i, unsigned short& out) { return luaconv_read_ushort(L, i, &out); }
    static unsigned short pass(unsigned short v) { return v; }
};

// GLubyte and uint8_t (opacity, colour components): the 16-bit reader, then 8 bits kept.
template <>
struct Arg<unsigned char> {
    using Holder = unsigned short;
    static bool read(lua_State* L, int i, unsigned short& out) { return luaconv_read_uint16(L, i, &out); }
    static unsigned char pass(unsigned short v) { return static_cast<unsigned char>(v & 0xff); }
};

// ssize_t, long and int64_t are one type here.
template <>
struct Arg<long> {
    using Holder = long;
    static bool read(lua_State* L, int i, long& out) { return luaconv_read_ssize(L, i, &out); }
    static long pass(long v) { return v; }
};

template <class T>
struct Arg<T, std::enable_if_t<std::is_floating_point<T>::value>> {
    using Holder = double;
    // A value that converts to a number other than zero is present and a
    // number: the reader is asked only about the rest.
    static bool read(lua_State* L, int i, double& out) {
        lua_Number v = lua_tonumber(L, i);
        if (v != 0) {
            out = v;
            return true;
        }
        return luaconv_read_number(L, i, &out);
    }
    static T pass(double v) { return static_cast<T>(v); }
};

template <>
struct Arg<std::string> {
    using Holder = std::string;
    static bool read(lua_State* L, int i, std::string& out) { return luaconv_read_string(L, i, &out); }
    static const std::string& pass(const std::string& v) { return v; }
};

template <>
struct Arg<const char*> {
    using Holder = std::string;
    static bool read(lua_State* L, int i, std::string& out) { return luaconv_read_string(L, i, &out); }
    static const char* pass(const std::string& v) { return v.c_str(); }
};

template <>
struct Arg<std::vector<std::string>> {
    using Holder = std::vector<std::string>;
    static bool read(lua_State* L, int i, Holder& out) { return luaconv_read_std_vector_string(L, i, &out); }
    static const Holder& pass(const Holder& v) { return v; }
};

// The binding whose form takes a callback parameter, set just before that
// form reads its arguments (main thread only): the notice of a dropped Lua
// function names it. luaClass is null when method is a full name already.
struct CallbackSite {
    const char* luaClass = nullptr;
    const char* method = nullptr;
};
inline CallbackSite g_callbackSite;
// Logs, once per binding name and Lua state, that the Lua function given to
// the binding at g_callbackSite is not kept, and which handler registration
// serves instead (or that none does).
void note_callback_dropped(lua_State* L);
// The registration a script uses instead of the callback parameter of this
// binding ("registerScriptHandler"), or null when none serves.
const char* callback_registration_instead(const char* luaClass, const char* method);

// A callback is counted but never kept: the engine receives an empty one. A
// Lua function given for it is noted once (note_callback_dropped), so that a
// script learns why it is never called.
template <class Sig>
struct Arg<std::function<Sig>> {
    struct Holder {
        lua_State* L = nullptr;
        bool function = false;
    };
    static bool read(lua_State* L, int i, Holder& out) {
        out = Holder{L, lua_isfunction(L, i) != 0};
        return true;
    }
    static std::function<Sig> pass(const Holder& h) {
        if (h.function) note_callback_dropped(h.L);
        return {};
    }
};

// A Lua function argument, taken as a handler id (see luaref_ref_function)
// only once every argument has read, so that a failed call holds nothing.
// Only a function reads.
struct Handler {
    int id;
};
template <>
struct Arg<Handler> {
    struct Holder {
        lua_State* L = nullptr;
        int index = 0;
    };
    static bool read(lua_State* L, int i, Holder& out) {
        if (!lua_isfunction(L, i)) return false;
        out = Holder{L, i};
        return true;
    }
    static Handler pass(const Holder& h) { return Handler{luaref_ref_function(h.L, h.index, 0)}; }
};

// The readers of the hand-made forms (BIND_EXTEND_FORMS): those of the
// generated bindings, except that a handler argument reads any value, as the
// hand-made bindings always took it: a value that is no function gives id 0,
// which stores no function and drops the one stored before.
template <class T, class Enable = void>
struct ManualArg : Arg<T> {};
template <>
struct ManualArg<Handler> {
    using Holder = Arg<Handler>::Holder;
    static bool read(lua_State* L, int i, Holder& out) {
        out = Holder{L, i};
        return true;
    }
    static Handler pass(const Holder& h) { return Arg<Handler>::pass(h); }
};

// Pointers to bound classes: nil reads as null.
template <class T>
struct Arg<T*, std::enable_if_t<std::is_class<T>::value>> {
    using Plain = std::remove_cv_t<T>;
    using Holder = Plain*;
    static bool read(lua_State* L, int i, Holder& out) {
        out = nullptr;
        return luaconv_read_object<Plain>(L, i, LuaName<Plain>::value, &out);
    }
    static T* pass(Holder v) { return v; }
};

// Value types with a dedicated reader (geometry, colours, records, containers)
// specialise ValueReader in ValueTypes.h.
template <class T, class Enable = void>
struct ValueReader {
    static constexpr bool exists = false;
};

template <class T>
struct Arg<T, std::enable_if_t<ValueReader<T>::exists>> {
    using Holder = T;
    static bool read(lua_State* L, int i, T& out) { return ValueReader<T>::read(L, i, &out); }
    static const T& pass(const T& v) { return v; }
};

// ---------------------------------------------------------------------------
// Pushers by result type.
// ---------------------------------------------------------------------------

template <class T, class Enable = void>
struct Result;

template <>
struct Result<bool> {
    static void push(lua_State* L, bool v) { bridge_pushboolean(L, v ? 1 : 0); }
};

template <class T>
struct Result<T, std::enable_if_t<std::is_arithmetic<T>::value && !std::is_same<T, bool>::value>> {
    static void push(lua_State* L, T v) { bridge_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <class T>
struct Result<T, std::enable_if_t<std::is_enum<T>::value>> {
    static void push(lua_State* L, T v) { bridge_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <>
struct Result<std::string> {
    static void push(lua_State* L, const std::string& v) { bridge_pushstring(L, v.c_str()); }
};

template <>
struct Result<const char*> {
    static void push(lua_State* L, const char* v) { bridge_pushstring(L, v); }
};

template <>
struct Result<std::vector<std::string>> {
    static void push(lua_State* L, const std::vector<std::string>& v) { luaconv_push_std_vector_string(L, v); }
};

template <class T>
struct Result<T*, std::enable_if_t<std::is_class<T>::value>> {
    static void push(lua_State* L, T* v) {
        luaconv_push_object<std::remove_cv_t<T>>(L, LuaName<std::remove_cv_t<T>>::value,
                                                 const_cast<std::remove_cv_t<T>*>(v));
    }
};

template <class T, class Enable = void>
struct ValuePusher {
    static constexpr bool exists = false;
};

template <class T>
struct Result<T, std::enable_if_t<ValuePusher<T>::exists>> {
    static void push(lua_State* L, const T& v) { ValuePusher<T>::push(L, v); }
};

// ---------------------------------------------------------------------------
// Forms.
// ---------------------------------------------------------------------------

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

// A parameter list as a type (no values: nothing of it is ever made).
template <class... T>
struct Types {
    static constexpr int size = int(sizeof...(T));
};

// Values by position, one per type: the argument holders of a call, and the
// values passed from them. An aggregate, so that a braced list fills it left
// to right, and light to make: a binding's code is mostly these calls.
template <size_t I, class T>
struct Slot {
    T value;
};
template <class Idx, class... T>
struct Slots;
template <size_t... I, class... T>
struct Slots<std::index_sequence<I...>, T...> : Slot<I, T>... {};
template <size_t I, class T>
inline T& slot(Slot<I, T>& s) {
    return s.value;
}
// The value at I as the call takes it: moved from, unless it is a reference.
template <size_t I, class T>
inline T&& take(Slot<I, T>& s) {
    return static_cast<T&&>(s.value);
}

template <class Fn>
struct FnTraits;

// Whether the first parameter is a pointer or reference to const.
template <class... A>
struct FirstIsConst : std::false_type {};
template <class T, class... A>
struct FirstIsConst<T, A...> : std::is_const<std::remove_pointer_t<std::remove_reference_t<T>>> {};

// readsOnly: the function takes self as const (a const member, or a free
// function whose first parameter is const), so it changes nothing and runs
// no script code through self.
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Self = C;
    using Ret = R;
    using Args = Types<Bare<A>...>;
    static constexpr bool member = true;
    static constexpr bool readsOnly = false;
};

template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {
    static constexpr bool readsOnly = true;
};

template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Self = void;
    using Ret = R;
    using Args = Types<Bare<A>...>;
    static constexpr bool member = false;
    static constexpr bool readsOnly = FirstIsConst<A...>::value;
};

// The number of callback parameters in a parameter list (listed for tests).
template <class T>
struct IsCallback : std::false_type {};
template <class Sig>
struct IsCallback<std::function<Sig>> : std::true_type {};
template <>
struct IsCallback<Handler> : std::true_type {};
template <class List>
struct CallbackCount;
template <class... A>
struct CallbackCount<Types<A...>> {
    static constexpr int value = (0 + ... + int(IsCallback<A>::value));
};

// Names one overload of an engine member: sig<void(float, float)>(&cc::Node::setPosition).
template <class Sig, class C>
constexpr auto sig(Sig C::*member) {
    return member;
}
template <class Sig>
constexpr auto sig(Sig* function) {
    return function;
}

template <class List>
struct Drop1;
template <>
struct Drop1<Types<>> {
    using type = Types<>;
};
template <class H, class... T>
struct Drop1<Types<H, T...>> {
    using type = Types<T...>;
};

// The form result: read failure, or the number of results pushed.
constexpr int kReadFailed = -1;
// The argument count of a form that matches no call (binding::Expect): below
// every count a call can have, a static called with no arguments (-1) too.
constexpr int kNoCount = std::numeric_limits<int>::min();

// A result type whose pushing Invoke<R> specialises (Manual.h): the call is
// handed to Invoke<R>::run, which pushes what it returns.
template <class R>
struct CustomResult : std::false_type {};

template <class R>
struct Invoke {
    template <class Call>
    static int run(lua_State* L, Call&& call) {
        Result<Bare<R>>::push(L, call());
        return 1;
    }
};
template <>
struct Invoke<void> {
    template <class Call>
    static int run(lua_State*, Call&& call) {
        call();
        return 0;
    }
};

// Holds one reference to the object a member binding was called on until the
// engine call returns, so that script code the call runs (a handler that
// removes the node, an action that frees its own sequence) cannot free it
// mid-call; an object so freed goes when the call ends. Forms that take self
// as const need no hold (nor does a static form, or self not a cc::Ref): a
// getter costs nothing more, and getReferenceCount reads the true count.
// Inline, as it guards every other member call: a count up before, down
// after (cc::RefHold, the engine's one scope hold), the same code in every
// build.
template <class C, bool Guard>
class KeepSelf {
public:
    explicit KeepSelf(C* self) : _hold(self) {}

private:
    cc::RefHold _hold;
};
template <class C>
class KeepSelf<C, false> {
public:
    explicit KeepSelf(C*) {}
};

// The call of an engine function through a pointer to it, for every binding
// of the same function type (a binding names its function; the code that
// reads, holds and pushes depends on its type only): the arguments read in
// order (the first failure stops, calls nothing and gives kReadFailed), self
// held (Guard), the values passed left to right (a pass may act: a handler's
// takes its Lua reference), the function called and its result pushed.
// Self is null for a static form; AsMember: a free function takes self first.
// An optimised build inlines it into each binding (F::invoke), where the
// function is a constant: a virtual member is then called through its slot in
// the class's table, as a call written out would be, and the pointer is not
// taken apart at run time (a dozen instructions a call). Without optimisation
// the bindings of one function type share one copy, which keeps the test
// build's binding code small. The code is the same in both.
#ifdef __OPTIMIZE__
#define BINDING_INLINE_CALL [[gnu::always_inline]] inline
#else
#define BINDING_INLINE_CALL
#endif
template <class Fn, bool AsMember, bool Guard, template <class, class> class ArgOf, class Self, class... A, size_t... I>
BINDING_INLINE_CALL int call_through(lua_State* L, Self* self, Fn fn, Types<A...>, std::index_sequence<I...>) {
    using Traits = FnTraits<Fn>;
    using Ret = typename Traits::Ret;
    using Seq = std::index_sequence<I...>;
    Slots<Seq, typename ArgOf<A, void>::Holder...> holders{};
    (void)holders;
    if (!(true && ... && ArgOf<A, void>::read(L, int(I) + 2, slot<I>(holders)))) return kReadFailed;
    KeepSelf<Self, Guard> keep(self);
    Slots<Seq, decltype(ArgOf<A, void>::pass(std::declval<typename ArgOf<A, void>::Holder&>()))...> passed{
        {ArgOf<A, void>::pass(slot<I>(holders))}...};
    (void)passed;
    if constexpr (std::is_void<Ret>::value) {
        if constexpr (Traits::member)
            (self->*fn)(take<I>(passed)...);
        else if constexpr (AsMember)
            fn(self, take<I>(passed)...);
        else
            fn(take<I>(passed)...);
        return 0;
    } else if constexpr (!CustomResult<Ret>::value) {
        if constexpr (Traits::member)
            Result<Bare<Ret>>::push(L, (self->*fn)(take<I>(passed)...));
        else if constexpr (AsMember)
            Result<Bare<Ret>>::push(L, fn(self, take<I>(passed)...));
        else
            Result<Bare<Ret>>::push(L, fn(take<I>(passed)...));
        return 1;
    } else {
        return Invoke<Ret>::run(L, [&]() -> decltype(auto) {
            if constexpr (Traits::member)
                return (self->*fn)(take<I>(passed)...);
            else if constexpr (AsMember)
                return fn(self, take<I>(passed)...);
            else
                return fn(take<I>(passed)...);
        });
    }
}

// A form of a member or static binding.
template <auto Fn>
struct F {
    using Traits = FnTraits<decltype(Fn)>;

    // Parameters read from Lua: every parameter of a static function or a
    // member pointer; those after self for a free function bound as a member.
    template <bool AsMember>
    using LuaArgs = std::conditional_t<AsMember && !Traits::member, typename Drop1<typename Traits::Args>::type,
                                       typename Traits::Args>;

    template <bool AsMember>
    static constexpr int count() {
        return LuaArgs<AsMember>::size;
    }

    template <bool AsMember>
    static constexpr int callbacks() {
        return CallbackCount<LuaArgs<AsMember>>::value;
    }

    // A member is called on self as the class that declares it, so that the
    // bindings of one member in several classes share one call; self is held
    // (a count up and down) only as a cc::Ref of its own class.
    template <class Self, bool AsMember, template <class, class> class ArgOf = Arg>
    static int invoke(lua_State* L, Self* self) {
        using Args = LuaArgs<AsMember>;
        constexpr bool guard = AsMember && !Traits::readsOnly && std::is_base_of<cc::Ref, Self>::value;
        constexpr bool asDeclarer = Traits::member &&
                                    (!guard || std::is_base_of<cc::Ref, typename Traits::Self>::value);
        using CallSelf = std::conditional_t<asDeclarer, typename Traits::Self, Self>;
        return call_through<decltype(Fn), AsMember, guard, ArgOf>(L, static_cast<CallSelf*>(self), Fn, Args(),
                                                                  std::make_index_sequence<Args::size>());
    }
};

// A constructor form: the engine constructor with these parameter types.
template <class T, class... A>
struct Ctor {
    template <bool>
    static constexpr int count() {
        return int(sizeof...(A));
    }
    template <bool>
    static constexpr int callbacks() {
        return CallbackCount<Types<Bare<A>...>>::value;
    }
    template <class Self, bool>
    static int invoke(lua_State* L, Self*) {
        return make(L, std::index_sequence_for<A...>());
    }

private:
    template <size_t... I>
    static int make(lua_State* L, std::index_sequence<I...>) {
        using Seq = std::index_sequence<I...>;
        Slots<Seq, typename Arg<A, void>::Holder...> holders{};
        (void)holders;
        if (!(true && ... && Arg<A, void>::read(L, int(I) + 2, slot<I>(holders)))) return kReadFailed;
        Slots<Seq, decltype(Arg<A, void>::pass(std::declval<typename Arg<A, void>::Holder&>()))...> passed{
            {Arg<A, void>::pass(slot<I>(holders))}...};
        (void)passed;
        T* object = new T(take<I>(passed)...);
        object->autorelease();
        luaref_push_object(L, object->_objectId, &object->_luaId, static_cast<cc::Ref*>(object), LuaName<T>::value);
        return 1;
    }
};

// A constructor form of the class being bound: New<std::string> makes the
// class with one string, New<> with none.
template <class... A>
struct New {
    template <bool>
    static constexpr int count() {
        return int(sizeof...(A));
    }
    template <bool>
    static constexpr int callbacks() {
        return CallbackCount<Types<Bare<A>...>>::value;
    }
    template <class Self, bool AsMember>
    static int invoke(lua_State* L, Self* self) {
        return Ctor<Self, A...>::template invoke<Self, AsMember>(L, self);
    }
};

// In the forms list of an overloaded binding: the count its count message
// reports, where that is not the count of the last form.
template <int N>
struct Expect {
    static constexpr int expected = N;
    template <bool>
    static constexpr int count() {
        return kNoCount;
    }
    template <bool>
    static constexpr int callbacks() {
        return 0;
    }
    template <class Self, bool>
    static int invoke(lua_State*, Self*) {
        return kReadFailed;
    }
};

template <class T>
struct ExpectOf {
    static constexpr int value = -1;
};
template <int N>
struct ExpectOf<Expect<N>> {
    static constexpr int value = N;
};

// ---------------------------------------------------------------------------
// The shapes.
// ---------------------------------------------------------------------------

// Raises the count message of the shape. Never returns.
// (The formats live in binding_templates/Messages.h.)
[[noreturn]] void raise_count(lua_State* L, Kind kind, const char* luaClass, const char* method, int argc,
                              int expected);
// Raises "invalid arguments in function '<symbol>'". Never returns.
[[noreturn]] void raise_conversion(lua_State* L, const char* symbol);

// The object of argument 1 as a C*: of the class or derived from it, and alive.
template <class C>
[[gnu::always_inline]] inline C* self_of(lua_State* L, const char* luaClass, const char* method) {
    void* p = bridge_known_self(L, luaClass);
    if (__builtin_expect(!p, 0)) p = bridge_toself_constant(L, luaClass, method);
    if constexpr (std::is_base_of<cc::Ref, C>::value)
        return static_cast<C*>(static_cast<cc::Ref*>(p));
    else
        return static_cast<C*>(p);
}

template <class... Forms>
struct FormList {};

template <class... Forms>
constexpr int reported_of() {
    int reported = -1;
    ((ExpectOf<Forms>::value >= 0 ? (void)(reported = ExpectOf<Forms>::value) : (void)0), ...);
    return reported;
}

// The count that the count message of a binding reports: the one named by
// binding::Expect<N>; else, overloaded, that of the last form; else the
// smallest count of its forms.
template <bool AsMember, bool Overloaded, class... Forms>
constexpr int expected_of() {
    constexpr int counts[] = {Forms::template count<AsMember>()...};
    int expected = reported_of<Forms...>();
    if (expected >= 0) return expected;
    for (int c : counts)
        if (c >= 0 && (Overloaded || expected < 0 || c < expected)) expected = c;
    return expected;
}

template <class C, Kind K, class... Forms>
int dispatch(lua_State* L, const char* method, const char* symbol) {
    constexpr bool asMember = K == Kind::Member || K == Kind::MemberOverloaded;
    constexpr bool overloaded = K == Kind::MemberOverloaded || K == Kind::StaticOverloaded;
    const char* luaClass = LuaName<C>::value;
    C* self = nullptr;
    if constexpr (asMember) self = self_of<C>(L, luaClass, method);
    int argc = lua_gettop(L) - 1;

    int pushed = kReadFailed;
    bool failedRead = false;
    // Forms of the matching count, in order; a binding of one engine function
    // stops at the first such form. A form with a callback parameter first
    // names its binding for the notice of a dropped function.
    ((pushed == kReadFailed && !(failedRead && !overloaded) &&
              std::integral_constant<int, Forms::template count<asMember>()>::value == argc
          ? (void)((std::integral_constant<bool, (Forms::template callbacks<asMember>() > 0)>::value
                        ? (void)(g_callbackSite = CallbackSite{luaClass, method})
                        : (void)0),
                   pushed = Forms::template invoke<C, asMember>(L, self),
                   failedRead = failedRead || pushed == kReadFailed)
          : (void)0),
     ...);
    if (pushed != kReadFailed) return pushed;
    if (failedRead && !overloaded) raise_conversion(L, symbol);
    constexpr int expected = expected_of<asMember, overloaded, Forms...>();
    raise_count(L, K, luaClass, method, argc, expected);
}

// ---------------------------------------------------------------------------
// Registration and the listing of every registered binding (for tests).
// ---------------------------------------------------------------------------

struct Method {
    const char* name;  // the Lua name in the class table
    lua_CFunction function;
    Kind kind;
    std::vector<int> counts;       // the argument counts of its forms, in order
    const char* symbol = nullptr;  // the binding function's name, as its messages give it
    int reported = -1;             // the count named by binding::Expect<N>, or -1
    std::vector<int> callbacks;    // per form (as counts): its callback parameters
};

// The argument counts and callback parameters of a binding's forms, in order
// (a binding::Expect among them counts kNoCount and is left out of the
// lists), and the count that binding::Expect<N> names (-1 for none).
struct FormRow {
    const int* counts;
    const int* callbacks;
    size_t forms;
    int reported;
};
template <Kind K, class... Forms>
struct FormTable {
    static constexpr bool asMember = K == Kind::Member || K == Kind::MemberOverloaded;
    static constexpr int counts[] = {Forms::template count<asMember>()...};
    static constexpr int callbacks[] = {Forms::template callbacks<asMember>()...};
    static constexpr FormRow row = {counts, callbacks, sizeof...(Forms), reported_of<Forms...>()};
};

// The class-table line of a declared binding, from its forms' row.
Method make_method(const char* name, lua_CFunction function, Kind kind, const FormRow& row, const char* symbol);

// The methods a class registered, in order: a view of the list its
// registration was given, which lives as long as the program.
class MethodList {
public:
    MethodList(const std::vector<Method>& list) : list_(&list) {}
    std::vector<Method>::const_iterator begin() const { return list_->begin(); }
    std::vector<Method>::const_iterator end() const { return list_->end(); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    const Method& operator[](size_t i) const { return (*list_)[i]; }

private:
    const std::vector<Method>* list_;
};

// A class variable: read through get (called with the object), written
// through set (the object and the value; null for a read-only variable).
struct Variable {
    const char* name;
    lua_CFunction get;
    lua_CFunction set;
    const char* getSymbol;  // the functions' names, as the listing gives them
    const char* setSymbol;  // "" for none
};

// The variables a class registered, in order: a view, as MethodList.
class VariableList {
public:
    VariableList() : list_(&none()) {}
    VariableList(const std::vector<Variable>& list) : list_(&list) {}
    std::vector<Variable>::const_iterator begin() const { return list_->begin(); }
    std::vector<Variable>::const_iterator end() const { return list_->end(); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    const Variable& operator[](size_t i) const { return (*list_)[i]; }

private:
    static const std::vector<Variable>& none() {
        static const std::vector<Variable> empty;
        return empty;
    }
    const std::vector<Variable>* list_;
};

struct ClassInfo {
    std::string name;     // "Node"
    std::string luaName;  // "cc.Node"
    std::string base;     // "cc.Ref" or ""
    MethodList methods;
    VariableList variables = {};
};

// Every class registered so far, in registration order.
std::vector<ClassInfo>& registered_classes();

// What a registration enters into the two type maps: the run-time type name
// (g_luaTypeNames) and the class name (g_luaClassTypes).
enum class TypeMaps { Both, ClassTypesOnly, TypeNamesOnly, None };

// The methods that a module's files declared for class C, in declaration
// order (filled before main, read by the class's registration).
template <class ModuleTag, class C>
std::vector<Method>& declared_methods() {
    static std::vector<Method> methods;
    return methods;
}

// The variables that a module's files declared for class C, in order.
template <class ModuleTag, class C>
std::vector<Variable>& declared_variables() {
    static std::vector<Variable> variables;
    return variables;
}

// One declared variable entering its list.
struct DeclaredVariable {
    DeclaredVariable(std::vector<Variable>& list, Variable variable) { list.push_back(variable); }
};

// The tag of a module's hand-made additions (BIND_EXTEND), kept apart from
// the methods its registrations enter.
template <class ModuleTag>
struct Extension;

// One declared method entering its list.
struct Declared {
    Declared(std::vector<Method>& list, Method method) { list.push_back(std::move(method)); }
    // A declared binding's line (make_method), made out of line: the program's
    // start-up code holds one call with constant arguments per binding.
    Declared(std::vector<Method>& list, const char* name, lua_CFunction function, Kind kind, const FormRow& row,
             const char* symbol);
};

// A listed base that is a Lua type name only, which no class of the
// program stands for: Named::value is the name.
template <class Named>
struct NamedBase {};

// The Lua name of a listed base; "" for none (void).
template <class Base>
struct BaseName {
    static constexpr const char* value = LuaName<Base>::value;
};
template <>
struct BaseName<void> {
    static constexpr const char* value = "";
};
template <class Named>
struct BaseName<NamedBase<Named>> {
    static constexpr const char* value = Named::value;
};

// Whether a listed base suits the class: none, a named base, or a real base.
template <class Base, class T>
struct BaseFits : std::integral_constant<bool, std::is_void<Base>::value || std::is_base_of<Base, T>::value> {};
template <class Named, class T>
struct BaseFits<NamedBase<Named>, T> : std::true_type {};

// Gives a plain object made with new to Lua: pushed under the Lua name of its
// class, and deleted by the class's collector once Lua collects it. Such a
// class is a BINDING_OWNED_CLASS line of its module's list, which gives it
// that collector (lua_<module>_<Class>_collect). Null pushes nil.
template <class T>
int push_owned(lua_State* L, T* object) {
    if (!object) {
        lua_pushnil(L);
        return 1;
    }
    bridge_pushusertype(L, object, LuaName<T>::value);
    bridge_register_gc(L, lua_gettop(L));
    return 1;
}

// Everything a class registration passes besides its lists.
struct ClassSpec {
    const char* name;     // the class table's name in its module ("Node")
    const char* luaName;  // "cc.Node"
    const char* base;     // "cc.Ref", or "" for none
    const std::type_info& type;
    TypeMaps maps;
    lua_CFunction collector;  // null for none
    // The Lua module that the registration makes (when missing) and enters in
    // the globals itself, for a class registered apart from its module's
    // registration; null: the class goes into the current table.
    const char* module = nullptr;
};

// The registration of a module: the module table luaModule as a field of the
// table on top of the stack, then every class registration in order. The
// stack is left as it was. Returns 1.
int register_module(lua_State* L, const char* luaModule, const lua_CFunction* classes, size_t count);

// Raw-sets the functions into the class table that the Lua registry holds
// under luaClass; does nothing when that is no table. Leaves the stack as it was.
void extend_class(lua_State* L, const char* luaClass, const std::vector<Method>& methods);

using ExtendFunction = void (*)(lua_State*);
// Runs the extensions in order (nothing without a state); returns 0.
int extend_module(lua_State* L, const ExtendFunction* extensions, size_t count);

// The per-class registration: the class table in the current module, its
// methods, and the type-name maps. Returns 1. The method list must live as
// long as the program (the declared lists do): registered_classes keeps a
// view of it.
int register_class(lua_State* L, const char* name, const char* luaName, const char* base, const std::type_info& type,
                   const std::vector<Method>& methods, TypeMaps maps = TypeMaps::Both);
// The same with a collector and variables: bridge_usertype, bridge_cclass
// with the collector, the variables, then the functions, in their orders;
// then the type maps that the spec names. With spec.module, the stack is left
// as it was.
int register_class(lua_State* L, const ClassSpec& spec, const std::vector<Method>& methods,
                   const std::vector<Variable>& variables);

}  // namespace binding

#include "binding_templates/ValueTypes.h"

// The class-table line of a declared binding: Lua name, function, kind, forms.
#define LUA_METHOD(luaName, symbol, Cls, K, ...)                \
    ::binding::make_method(luaName, symbol, ::binding::Kind::K, \
                           ::binding::FormTable<::binding::Kind::K, __VA_ARGS__>::row, #symbol)

// A hand-made binding in a class table.
#define LUA_MANUAL(luaName, symbol)                                   \
    ::binding::Method {                                               \
        luaName, symbol, ::binding::Kind::Manual, {}, #symbol, -1, {} \
    }

namespace binding {
// The listed name of a setter: "" for none.
inline const char* setter_symbol(std::nullptr_t, const char*) { return ""; }
inline const char* setter_symbol(lua_CFunction, const char* symbol) { return symbol; }
}  // namespace binding

// A variable in a class's list: Lua name, getter and setter (nullptr for none).
#define LUA_VARIABLE(luaName, getter, setter) \
    ::binding::Variable { luaName, getter, setter, #getter, ::binding::setter_symbol(setter, #setter) }
