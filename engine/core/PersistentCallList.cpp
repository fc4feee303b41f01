/*
 * Turns calls written as JSON into bound targets and methods, and runs them on demand. Loading
 * takes two steps: the codec's Read checks each entry's shape and queues a fixup, and the fixup,
 * handed the built objects, looks up the target and has Resolve choose the method. Add sends calls
 * made in code through the same Resolve. Names and argument kinds are settled at binding, so
 * Invoke does no lookup by name. The two switches are constants here, which lets a Call point at
 * them as it does at a class's own methods.
 */
#include "engine/core/PersistentCallList.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

std::string Spelled(MethodArgKind kind) {
    if (kind == MethodArgKind::None)
        return "no argument";
    const std::string name = MethodArgKindName(kind);
    // The article is picked by kind, so a new kind whose name starts with a vowel has to be added
    // to this test.
    return (kind == MethodArgKind::Int || kind == MethodArgKind::Object ? "an " : "a ") + name;
}

std::string DescribeTarget(const Component& c) {
    // typeid on the reference gives the object's real class, not Component; a class without a
    // registry entry is described as "component".
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(c)));
    return "'" + c.gameObject().Name() + "' (" + (info ? info->name : std::string("component")) + ")";
}

// The switches every target has without declaring them. A game object's switch is called through its
// transform, which lives exactly as long as the object.
const MethodTable::Method kSetActive{"SetActive", MethodArgKind::Bool, [](Component& transform, const MethodArg& a) {
                                         // std::get throws for any other kind, so the method must
                                         // only be bound through Switch, which lets nothing but a
                                         // bool pass.
                                         transform.gameObject().SetActive(std::get<bool>(a));
                                     }};
const MethodTable::Method kSetEnabled{"SetEnabled", MethodArgKind::Bool, [](Component& c, const MethodArg& a) {
                                          c.SetEnabled(std::get<bool>(a));
                                      }};

// Null with the reason when the binding's argument is not the switch's bool.
const MethodTable::Method* Switch(const MethodTable::Method& method, const std::string& targetName,
                                  const MethodArg& arg, std::string& error) {
    if (KindOf(arg) == MethodArgKind::Bool)
        return &method;
    error = "'" + method.name + "' of " + targetName + " takes a bool, the binding passes " + Spelled(KindOf(arg));
    return nullptr;
}

} // namespace

void PersistentCallList::Invoke() const {
    // By index: a call may add to the list it belongs to.
    for (size_t i = 0; i < _calls.size(); ++i) {
        const Call& call = _calls[i];
        // A destroyed target reads as null here, because destruction moves its slot to a new
        // generation.
        if (Component* target = call.target.Get())
            call.method->call(*target, call.arg);
    }
}

// Binds at once, as the target already exists. On failure the list is left as it was. The target
// is a component, so "SetActive" works here only if its class declares a method of that name.
bool PersistentCallList::Add(Component& target, std::string_view methodName, MethodArg arg) {
    MethodArg resolved;
    std::string error;
    const MethodTable::Method* method = Resolve(target, methodName, arg, resolved, error);
    if (!method) {
        LogError("PersistentCallList: " + error);
        return false;
    }
    _calls.push_back(Call{Ref<Component>(&target), method, std::move(resolved)});
    return true;
}

// Looks in three places, in this order: the class's table with the exact kind, the table again
// with an int widened to float, then the built-in SetEnabled. What remains is an error, worded by
// whether the name exists with another kind.
const MethodTable::Method* PersistentCallList::Resolve(const Component& target, std::string_view methodName,
                                                       const MethodArg& arg, MethodArg& resolved,
                                                       std::string& error) {
    const MethodTable* table = target.Methods();
    const MethodArgKind kind = KindOf(arg);
    resolved = arg;
    const MethodTable::Method* method = table ? table->Find(methodName, kind) : nullptr;
    // An exact int method wins over a float one. With "arg": 3 and only a float version declared,
    // the first Find fails, this one succeeds and resolved becomes 3.0f. A float is not narrowed
    // to an int.
    if (!method && table && kind == MethodArgKind::Int) {
        if ((method = table->Find(methodName, MethodArgKind::Float)))
            resolved = static_cast<float>(std::get<int>(arg));
    }
    if (method)
        return method;
    const std::string name(methodName);
    // A class's own SetEnabled hides the built-in one, even when its argument kind differs; such a
    // mismatch is then reported below.
    if (!(table && table->Find(methodName)) && name == kSetEnabled.name)
        return Switch(kSetEnabled, DescribeTarget(target), arg, error);
    if (const MethodTable::Method* other = table ? table->Find(methodName) : nullptr)
        error = "method '" + name + "' of " + DescribeTarget(target) + " takes " + Spelled(other->argKind) +
                ", the binding passes " + Spelled(kind);
    else
        error = "unknown method '" + name + "' on " + DescribeTarget(target) +
                (name == kSetActive.name ? " (SetActive switches a game object: name the object's id)" : "");
    return nullptr;
}

bool FieldCodec<PersistentCallList>::Read(const JsonNode& value, PersistentCallList& out, LoadContext& ctx) {
    out._calls.clear();
    if (!value.Value().is_array())
        return ctx.Error(value, "expected an array of calls {target, method, arg}, got " + value.Describe());
    // Sized once, before any fixup is queued: the fixups keep pointers to these elements, so the
    // vector must not grow or shrink until they have run.
    out._calls.resize(value.Value().size());
    bool ok = true;
    for (size_t i = 0; i < out._calls.size(); ++i) {
        FieldPathScope path(ctx, i);
        const JsonNode entry = value.At(i);
        if (!entry.Value().is_object()) {
            ok = ctx.Error(entry, "expected a call {target, method, arg}, got " + entry.Describe());
            continue;
        }
        // An unknown key marks the read as failed but doesn't skip the entry, so its other
        // mistakes are reported in the same pass.
        for (auto it = entry.Value().begin(); it != entry.Value().end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
                ok = ctx.Error(entry.Child(it.key()).AtKey(), "unknown key '" + it.key() + "' (a call has target, method, arg)");
        ObjectReference targetRef;
        const JsonNode target = entry.Child("target");
        if (!target.Exists()) {
            ok = ctx.Error(target, "a call needs a \"target\" (local id)");
            continue;
        }
        // Checked against Object only, since a target may be a component or a game object; the
        // fixup tells them apart.
        if (!detail::ReadReference(target, targetRef, ctx) ||
            !detail::CheckReference(target, targetRef, std::type_index(typeid(Object)), ctx)) {
            ok = false;
            continue;
        }
        const JsonNode methodNode = entry.Child("method");
        if (!methodNode.Exists() || !methodNode.Value().is_string() || methodNode.Value().get<std::string>().empty()) {
            ok = ctx.Error(methodNode, "a call needs a \"method\" name");
            continue;
        }
        const std::string methodName = methodNode.Value().get<std::string>();

        MethodArg arg;
        ObjectReference objectArg;
        const JsonNode argNode = entry.Child("arg");
        if (argNode.Exists()) {
            const Json& a = argNode.Value();
            if (a.is_null()) {
                // no argument, as when "arg" is left out
            } else if (a.is_boolean()) {
                arg = a.get<bool>();
            } else if (a.is_number_integer()) {
                // The spelling in the JSON decides the kind: 3 is an int and may still reach a
                // float method, while 3.0 is a float and can't reach an int one.
                int n = 0;
                if (!FieldCodec<int>::Read(argNode, n, ctx)) {
                    ok = false;
                    continue;
                }
                arg = n;
            } else if (a.is_number_float()) {
                float f = 0.0f;
                if (!detail::ReadFloat(argNode, f, ctx)) {
                    ok = false;
                    continue;
                }
                arg = f;
            } else if (a.is_string()) {
                arg = a.get<std::string>();
            } else if (a.is_object() && a.size() == 1 && a.contains("object")) {
                // Setting an empty reference first fixes the kind as Object. {"object": null}
                // therefore passes a null object to a method that takes one, unlike "arg": null,
                // which passes no argument.
                arg = Ref<Object>();
                const JsonNode objectNode = argNode.Child("object");
                if (!objectNode.Value().is_null()) {
                    if (!detail::ReadReference(objectNode, objectArg, ctx) ||
                        !detail::CheckReference(objectNode, objectArg, std::type_index(typeid(Object)), ctx)) {
                        ok = false;
                        continue;
                    }
                }
            } else {
                ok = ctx.Error(argNode, "expected an int, float, string, bool or {\"object\": id} argument, got " +
                                            argNode.Describe());
                continue;
            }
        }
        PersistentCallList::Call* call = &out._calls[i];
        // Everything but call is captured by value, as these locals are gone when the fixup runs.
        // It returns the reason for a failure, or an empty string on success.
        ctx.AddFixup(entry, [call, targetRef, methodName, arg, objectArg](const LocalObjects& built) -> std::string {
            MethodArg given = arg;
            // The object argument can be looked up only now, once the file's objects are built. An
            // empty id is the null case and keeps the empty reference.
            if (!objectArg.id.empty())
                given = Ref<Object>(built.Find(objectArg));
            Object* targetObject = built.Find(targetRef);
            std::string error;
            if (auto* component = dynamic_cast<Component*>(targetObject)) {
                call->method = PersistentCallList::Resolve(*component, methodName, given, call->arg, error);
                if (!call->method)
                    return error;
                call->target = Ref<Component>(component);
                return {};
            }
            auto* go = dynamic_cast<GameObject*>(targetObject);
            if (!go)
                return "call target " + targetRef.Describe() + " did not resolve";
            // Tested before the components are searched, so on a game object id this name always
            // means the object's own switch.
            if (methodName == kSetActive.name) {
                call->arg = given;
                call->method = Switch(kSetActive, "'" + go->Name() + "' (game object)", given, error);
                call->target = Ref<Component>(&go->transform());
                return error;
            }
            // Refused ahead of the loop, where Resolve would accept the built-in switch for the
            // first component that doesn't declare the name, and so disable an arbitrary one.
            if (methodName == kSetEnabled.name)
                return "SetEnabled switches one component: name the component's id, not the object '" + go->Name() +
                       "'";
            for (const auto& component : go->Components()) {
                // One component lacking the method is no error, so its reason is dropped. The
                // first match in component order wins, even by widening: for an int, an earlier
                // component's float method beats a later one's int method.
                std::string ignored;
                if ((call->method = PersistentCallList::Resolve(*component, methodName, given, call->arg, ignored))) {
                    call->target = Ref<Component>(component.get());
                    return {};
                }
            }
            return "unknown method '" + methodName + "' on any component of '" + go->Name() + "'";
        });
    }
    return ok;
}

} // namespace engine
