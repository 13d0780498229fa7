// Actions that happen at once, and the call-func actions.
#pragma once
#include <functional>

#include "actions/Action.h"

namespace cc {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float time) override { _done = true; }
    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;

protected:
    ActionInstant() = default;
    bool _done = false;
};

// Calls a function with no arguments when it runs.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    // Runs the function; an empty function is never called.
    virtual void execute();
    void update(float time) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    // An object kept alive (retained) for the function's sake.
    Ref* getTargetCallback() { return _selectorTarget; }
    void setTargetCallback(Ref* target);
    bool initWithFunction(const std::function<void()>& func);

protected:
    CallFunc() = default;
    ~CallFunc() override;
    Ref* _selectorTarget = nullptr;
    std::function<void()> _function;
};

// Calls a function with the action's target node when it runs.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    void execute() override;
    CallFuncN* clone() const override;
    bool initWithFunction(const std::function<void(Node*)>& func);

protected:
    CallFuncN() = default;
    std::function<void(Node*)> _functionN;
};

}  // namespace cc
