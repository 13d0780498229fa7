/*
 * A name-keyed broadcast list. Each observer pairs a target with a notification name and holds
 * either a C++ callback or a script handler id, and postNotification calls every observer whose
 * name matches. A target and name pair has at most one observer: adding a duplicate is ignored and
 * does not replace the callback. The center releases its observers when they are removed or when
 * it is destroyed.
 */
#include "base/NotificationCenter.h"

#include "base/ScriptSupport.h"

namespace cc {

__NotificationObserver::__NotificationObserver(Ref* target, std::function<void(Ref*)> callback, const std::string& name,
                                               Ref* sender)
    : _target(target), _callback(std::move(callback)), _name(name), _sender(sender) {}

void __NotificationObserver::performSelector(Ref* sender) {
    // A sender passed to the post takes precedence over the one given at registration.
    if (_callback) _callback(sender ? sender : _sender);
}

namespace {
__NotificationCenter* g_center = nullptr;
}

__NotificationCenter* __NotificationCenter::getInstance() {
    // Created on first use; destroyInstance releases it, and the next call creates a fresh one.
    if (!g_center) g_center = new __NotificationCenter();
    return g_center;
}

void __NotificationCenter::destroyInstance() {
    if (g_center) g_center->release();
    g_center = nullptr;
}

__NotificationCenter::~__NotificationCenter() {
    for (auto* o : _observers) o->release();
}

void __NotificationCenter::addObserver(Ref* target, std::function<void(Ref*)> callback, const std::string& name,
                                       Ref* sender) {
    for (auto* o : _observers)
        if (o->getTarget() == target && o->getName() == name) return;
    _observers.push_back(new __NotificationObserver(target, std::move(callback), name, sender));
}

void __NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto it = _observers.begin(); it != _observers.end(); ++it) {
        if ((*it)->getTarget() == target && (*it)->getName() == name) {
            (*it)->release();
            _observers.erase(it);
            return;
        }
    }
}

int __NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    for (auto it = _observers.begin(); it != _observers.end();) {
        if ((*it)->getTarget() == target) {
            (*it)->release();
            it = _observers.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void __NotificationCenter::registerScriptObserver(Ref* target, int handler, const std::string& name) {
    for (auto* o : _observers)
        if (o->getTarget() == target && o->getName() == name) return;
    auto* observer = new __NotificationObserver(target, nullptr, name, nullptr);
    observer->setHandler(handler);
    _observers.push_back(observer);
}

void __NotificationCenter::unregisterScriptObserver(Ref* target, const std::string& name) {
    removeObserver(target, name);
}

void __NotificationCenter::postNotification(const std::string& name, Ref* sender) {
    // Observers may remove themselves while being called: work on a retained copy.
    std::vector<__NotificationObserver*> copy = _observers;
    // Observers removed during this post are still called later in it, since the copy is not
    // checked again.
    for (auto* o : copy) o->retain();
    for (auto* o : copy) {
        if (o->getName() != name) continue;
        // An observer bound to a sender only hears posts from that sender, but a post without a
        // sender still reaches it. Example: an observer registered for A skips a post from B and
        // receives a null post.
        if (o->getSender() && sender && o->getSender() != sender) continue;
        if (o->getHandler()) {
            // Handler observers go through the script engine, which receives the center and the
            // name rather than the observer; with no engine they are skipped.
            if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
                engine->executeNotificationEvent(this, name.c_str());
        } else {
            o->performSelector(sender);
        }
    }
    for (auto* o : copy) o->release();
}

int __NotificationCenter::getObserverHandlerByName(const std::string& name) const {
    for (auto* o : _observers)
        if (o->getName() == name && o->getHandler()) return o->getHandler();
    return 0;
}

}  // namespace cc
