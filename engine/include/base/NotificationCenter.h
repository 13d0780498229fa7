// The legacy notification center: observers by name, with an optional script
// handler per observer.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cc {

class __NotificationObserver : public Ref {
public:
    __NotificationObserver(Ref* target, std::function<void(Ref*)> callback, const std::string& name, Ref* sender);
    void performSelector(Ref* sender);
    Ref* getTarget() const { return _target; }
    const std::string& getName() const { return _name; }
    Ref* getSender() const { return _sender; }
    int getHandler() const { return _handler; }
    void setHandler(int handler) { _handler = handler; }

private:
    Ref* _target;
    std::function<void(Ref*)> _callback;
    std::string _name;
    Ref* _sender;
    int _handler = 0;
};

class __NotificationCenter : public Ref {
public:
    static __NotificationCenter* getInstance();
    static void destroyInstance();

    void addObserver(Ref* target, std::function<void(Ref*)> callback, const std::string& name, Ref* sender);
    void removeObserver(Ref* target, const std::string& name);
    int removeAllObservers(Ref* target);
    // A script observer: the handler is called with the name when it is posted.
    void registerScriptObserver(Ref* target, int handler, const std::string& name);
    void unregisterScriptObserver(Ref* target, const std::string& name);
    void postNotification(const std::string& name, Ref* sender = nullptr);
    // The script handler of the first observer of that name, 0 when none.
    int getObserverHandlerByName(const std::string& name) const;

    ~__NotificationCenter() override;

private:
    __NotificationCenter() = default;
    std::vector<__NotificationObserver*> _observers;
};

}  // namespace cc
